/*
 * Builds the row of a chip list: the constructor looks up the four named outlets, sets the lock
 * image up hidden and turns selection highlighting off.
 */
#include "CardTableViewCell.h"

CardTableViewCell::CardTableViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      labelName(addOutlet<Label>(QStringLiteral("labelName"))),
      labelNumber(addOutlet<Label>(QStringLiteral("labelNumber"))),
      labelBalance(addOutlet<Label>(QStringLiteral("labelBalance"))),
      imageBlock(addOutlet<ImageView>(QStringLiteral("imageBlock")))
{
    imageBlock->setImageName(QStringLiteral("lock"));
    imageBlock->setHidden(true);
    setSelectionHighlight(false);
}
