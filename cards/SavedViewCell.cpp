/*
 * Binds the name label and select button; a tap on the button selects the cell's row in its table.
 */
#include "SavedViewCell.h"

#include "RowSelection.h"

SavedViewCell::SavedViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      cardName(addOutlet<Label>(QStringLiteral("cardName"))),
      btnSelect(addOutlet<Button>(QStringLiteral("btnSelect")))
{
    connect(btnSelect, &Button::tapped, this, [this] { selectRowOf(this); });
}
