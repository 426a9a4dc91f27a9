/*
 * Builds the card settings pager. The constructor styles the button strip,
 * viewControllersForPagerTabStrip creates the three tab controllers from cardItem, and viewDidLoad
 * moves to selTab. The opener must therefore set cardItem and selTab before the pager loads.
 */
#include "CardSettingsViewController.h"

#include "AppContext.h"
#include "CardTabAutoDepositesViewController.h"
#include "CardTabLimitsViewController.h"
#include "CardTabStatusViewController.h"

CardSettingsViewController::CardSettingsViewController(AppContext &context, QObject *parent)
    : PagerTabStripViewController(context, parent)
{
    setTitle(QStringLiteral("Настройки NFC-чипа"));
    setButtonBarBackgroundColor(Qt::white);
    setButtonBarItemTitleColor(Qt::black);
    setButtonBarItemFont(14, true);
    setSelectedBar(QColor::fromRgbF(0.145f, 0.435f, 0.808f), 2);
    // Tabs change through their strip buttons only.
    setSwipeEnabled(false);
}

QList<ViewController *> CardSettingsViewController::viewControllersForPagerTabStrip()
{
    AppContext &ctx = context();
    auto *status = new CardTabStatusViewController(ctx);
    status->card = cardItem;
    auto *autoDeposites = new CardTabAutoDepositesViewController(ctx);
    autoDeposites->card = cardItem;
    auto *limits = new CardTabLimitsViewController(ctx);
    // The limits tab takes only the id, which is an empty string when no card is set.
    limits->cardId = cardItem ? QString(cardItem->id) : QString();
    // This order fixes the tab indices 0, 1 and 2 that the Tab enum and the overview's selectRow
    // rely on.
    return {status, autoDeposites, limits};
}

void CardSettingsViewController::viewDidLoad()
{
    PagerTabStripViewController::viewDidLoad();
    // After the pager's own set-up has run to its end, as on the main queue.
    context().scheduler().singleShot(std::chrono::milliseconds(0), this,
                                     [this] { moveToViewController(selTab, true); });
}
