/*
 * Binds the cell's three labels by name: the operation, its amount and its date.
 */
#include "LastTrViewCell.h"

LastTrViewCell::LastTrViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      labelLastOper(addOutlet<Label>(QStringLiteral("labelLastOper"))),
      labelValLastOper(addOutlet<Label>(QStringLiteral("labelValLastOper"))),
      labelDateLastOper(addOutlet<Label>(QStringLiteral("labelDateLastOper")))
{
}
