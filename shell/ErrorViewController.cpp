/*
 * Fills the error screen's three outlets once, in the constructor: the error image, a fixed title
 * and a fixed message. Nothing here reacts to input or changes them later.
 */
#include "ErrorViewController.h"

ErrorViewController::ErrorViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    image = addOutlet<ImageView>(QStringLiteral("image"));
    image->setImageName(QStringLiteral("error"));
    lblTitle = addOutlet<Label>(QStringLiteral("lblTitle"));
    lblTitle->setText(QStringLiteral("Сервис недоступен"));
    lblMessage = addOutlet<Label>(QStringLiteral("lblMessage"));
    lblMessage->setText(QStringLiteral("Не удалось связаться с сервером. Проверьте подключение к интернету и "
                                       "перезапустите приложение."));
}
