#include "CardsViewController.h"

CardsViewController::CardsViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Мои счета"));
}
