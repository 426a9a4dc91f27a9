#include "ProfileViewController.h"

ProfileViewController::ProfileViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Профиль"));
}
