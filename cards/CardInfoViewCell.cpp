/*
 * Looks up the cell's three labels and one image view by their outlet names once, at construction,
 * so later code reaches them through plain pointers.
 */
#include "CardInfoViewCell.h"

CardInfoViewCell::CardInfoViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      lblBalance(addOutlet<Label>(QStringLiteral("lblBalance"))),
      lblNumber(addOutlet<Label>(QStringLiteral("lblNumber"))),
      lblDate(addOutlet<Label>(QStringLiteral("lblDate"))),
      imageNfcCheap(addOutlet<ImageView>(QStringLiteral("imageNfcCheap")))
{
}
