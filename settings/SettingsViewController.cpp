#include "SettingsViewController.h"

SettingsViewController::SettingsViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Настройки"));
}
