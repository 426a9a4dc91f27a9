/*
 * Turns each tab selection into a button-click statistic named after the tab's tag. Tags 0 to 2
 * have their own names, and every other tag counts as settings.
 */
#include "MyUITabBarController.h"

#include "ApiPay.h"

MyUITabBarController::MyUITabBarController(AppContext &context, QObject *parent) : TabBarController(context, parent)
{
    connect(this, &TabBarController::didSelect, this, &MyUITabBarController::tabSelected);
}

void MyUITabBarController::tabSelected(int tag)
{
    QString query;
    switch (tag) {
    case 0: query = QStringLiteral("menu card"); break;
    case 1: query = QStringLiteral("menu services"); break;
    case 2: query = QStringLiteral("menu acc"); break;
    default: query = QStringLiteral("menu settings"); break;
    }
    ApiPay::sendStat(context(), QStringLiteral("btn click"), query);
}
