/*
 * Drives the services tab, whose one button leads to the send-money screen. The card list comes
 * from the delegate when it implements ServicesViewControllerDelegate, and otherwise the screen
 * gets an empty list. Without a navigation stack the new screen is discarded instead of shown.
 */
#include "ServicesViewController.h"

#include "ApiPay.h"
#include "NavigationController.h"
#include "Navigator.h"
#include "ServicesViewControllerDelegate.h"

ServicesViewController::ServicesViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Услуги"));
    btnSend = addOutlet<Button>(QStringLiteral("btnSend"));
    btnSend->setTitle(QStringLiteral("Перевести деньги на свой телефон"));
    setDefaultButton(btnSend);
    connect(btnSend, &Button::tapped, this, &ServicesViewController::OnSend);
}

void ServicesViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Услуги"));
    btnSend->setBackgroundColor(QColor(0x00, 0x7A, 0xFF));
    btnSend->setCornerRadius(24);
}

void ServicesViewController::OnSend()
{
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("global settings send money to phone"));
    QList<CardItem> cards;
    // delegate is a QPointer, so a destroyed delegate reads as null and the cast yields null too.
    if (auto *source = dynamic_cast<ServicesViewControllerDelegate *>(delegate.data()))
        cards = source->cardsItems();
    ViewController *send = navigator(context()).makeSendMoney(cards);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(send, true);
    else
        send->discard();
}
