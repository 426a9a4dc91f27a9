/*
 * Binds the chip-list cell's five outlets by name: three labels, the picture and the separator.
 */
#include "CardTable2ViewCell.h"

CardTable2ViewCell::CardTable2ViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      lblCardName(addOutlet<Label>(QStringLiteral("lblCardName"))),
      lblNumber(addOutlet<Label>(QStringLiteral("lblNumber"))),
      lblBalance(addOutlet<Label>(QStringLiteral("lblBalance"))),
      imageNfcCheap(addOutlet<ImageView>(QStringLiteral("imageNfcCheap"))),
      lblSeparator(addOutlet<Label>(QStringLiteral("lblSeparator")))
{
}
