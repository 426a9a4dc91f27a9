/*
 * Builds the saved-card row by looking up its one outlet, cardName.
 */
#include "SavedCard2ViewCell.h"

SavedCard2ViewCell::SavedCard2ViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent), cardName(addOutlet<Label>(QStringLiteral("cardName")))
{
}
