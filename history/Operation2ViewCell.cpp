/*
 * Builds the history row cell and registers its three labels as named outlets, which the history
 * screen fills for each row.
 */
#include "Operation2ViewCell.h"

Operation2ViewCell::Operation2ViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      lblOperationPlace(addOutlet<Label>(QStringLiteral("lblOperationPlace"))),
      lblOperationVal(addOutlet<Label>(QStringLiteral("lblOperationVal"))),
      lblOperationDate(addOutlet<Label>(QStringLiteral("lblOperationDate")))
{
}
