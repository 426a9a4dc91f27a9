/*
 * Sets the given title and a fixed label saying this section comes later.
 */
#include "PlaceholderViewController.h"

PlaceholderViewController::PlaceholderViewController(AppContext &context, const QString &title)
    : ViewController(context)
{
    setTitle(title);
    lblText = addOutlet<Label>(QStringLiteral("lblText"));
    lblText->setText(QStringLiteral("Этот раздел появится в следующей версии приложения."));
}
