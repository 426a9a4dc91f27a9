/*
 * Drives the settings tab. Each button sends a click statistic and then opens its screen, and a
 * tap on any of the three version labels opens the store page. Help and terms are pushed on the
 * tab's navigation stack, while changing the access code is presented over the window's root.
 */
#include "SettingsViewController.h"

#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "NavigationController.h"
#include "Navigator.h"
#include "SettingsLogging.h"


SettingsViewController::SettingsViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Настройки"));
    lblVersion = addOutlet<Label>(QStringLiteral("lblVersion"));
    lblVersion1 = addOutlet<Label>(QStringLiteral("lblVersion1"));
    lblVersion1->setText(QStringLiteral("Версия приложения"));
    lblVersion2 = addOutlet<Label>(QStringLiteral("lblVersion2"));
    lblVersion2->setText(QStringLiteral("Страница приложения в магазине"));
    btnChange = addOutlet<Button>(QStringLiteral("btnChange"));
    btnChange->setTitle(QStringLiteral("Сменить код доступа"));
    btnHelp = addOutlet<Button>(QStringLiteral("btnHelp"));
    btnHelp->setTitle(QStringLiteral("Помощь и контакты"));
    btnTerms = addOutlet<Button>(QStringLiteral("btnTerms"));
    btnTerms->setTitle(QStringLiteral("Соглашения"));

    connect(btnChange, &Button::tapped, this, &SettingsViewController::onChange);
    connect(btnHelp, &Button::tapped, this, &SettingsViewController::onHelp);
    connect(btnTerms, &Button::tapped, this, &SettingsViewController::onTerms);
    // All three labels share one handler; viewDidLoad makes them tappable.
    for (Label *label : {lblVersion, lblVersion1, lblVersion2})
        connect(label, &Label::tapped, this, &SettingsViewController::tapFunction);
}

void SettingsViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Настройки"));
    // The version text comes from the device info each time the view loads.
    lblVersion->setText(context().device().appVersion);
    for (Label *label : {lblVersion, lblVersion1, lblVersion2})
        label->setTappable(true);
}

// The app's page in the app store, as the deployment configures it.
void SettingsViewController::tapFunction()
{
    const QUrl store = context().config().storeUrl;
    // An empty or unparsable storeUrl is invalid, and a relative one has no scheme to open, so
    // both cases are only logged.
    if (!store.isValid() || store.isRelative()) {
        qCInfo(lcSettings) << "no usable store address, nothing opened";
        return;
    }
    context().urlOpener().open(store);
}

void SettingsViewController::onChange()
{
    AppContext &ctx = context();
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("global settings change pin"));
    presentOverRoot(ctx, navigator(ctx).makeAccessCodeStack(true));
}

void SettingsViewController::onHelp()
{
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("menu info"));
    push(navigator(context()).makeInfo());
}

void SettingsViewController::onTerms()
{
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("menu contract"));
    push(navigator(context()).makeTermsOfUse(true));
}

// A screen with no navigation stack to take it is discarded rather than left unshown.
void SettingsViewController::push(ViewController *screen)
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->discard();
}
