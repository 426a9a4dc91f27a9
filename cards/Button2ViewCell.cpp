/*
 * Only binds the row's picture and text outlets; it adds no behavior of its own.
 */
#include "Button2ViewCell.h"

Button2ViewCell::Button2ViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      img(addOutlet<ImageView>(QStringLiteral("img"))),
      labelText(addOutlet<Label>(QStringLiteral("labelText")))
{
}
