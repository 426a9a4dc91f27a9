#include "ServicesViewController.h"

ServicesViewController::ServicesViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Услуги"));
}
