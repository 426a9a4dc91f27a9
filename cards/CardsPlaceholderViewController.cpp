/*
 * Sets the screen title and fills its single label with the text given at construction.
 */
#include "CardsPlaceholderViewController.h"

CardsPlaceholderViewController::CardsPlaceholderViewController(AppContext &context, const QString &title,
                                                               const QString &text)
    : ViewController(context), lblText(addOutlet<Label>(QStringLiteral("lblText")))
{
    setTitle(title);
    lblText->setText(text);
}
