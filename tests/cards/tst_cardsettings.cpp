/*
 * Drives the chip settings screen without drawing it. It checks the three-tab strip and what each
 * tab receives, opening on a chosen tab, and the status tab's rows for a free and a blocked chip.
 * It also checks what selecting each row opens and reports, renaming the chip in place, and the
 * block alert with its request, success and failure paths. Each test builds a fresh Settings,
 * calls show() (tab 0 and the makeChip() chip unless given), then reaches the tabs through
 * tab<T>(index). Tests expecting silence send a "marker" stat last and wait for it before checking
 * what else was reported.
 */
#include "AlertController.h"
#include "ApiPay.h"
#include "Button2ViewCell.h"
#include "CardDisplay.h"
#include "CardInfoTableViewCell.h"
#include "CardTabAutoDepositesViewController.h"
#include "CardTabLimitsViewController.h"
#include "CardTabStatusViewController.h"
#include "SettingsFixture.h"

#include <QTest>

using namespace SettingsFixture;

namespace {
// The block endpoint of the chip numbered 4000123456789012 that the tests show; tests script
// replies on it and count POSTs made to it.
const QString blockPath = QStringLiteral("/cards/4000123456789012/blocks");
} // namespace

// Each slot with a _data twin runs once per row that twin adds, reading the row's columns back
// through QFETCH.
class TestCardSettings : public QObject {
    Q_OBJECT
private slots:
    void tabsInOrderWithTheirInputs();
    void opensOnTheGivenTab_data();
    void opensOnTheGivenTab();
    void statusRows_data();
    void statusRows();
    void rowSelection_data();
    void rowSelection();
    void renaming_data();
    void renaming();
    void blockAlertAnswers_data();
    void blockAlertAnswers();
    void blockingSucceeds();
    void blockingFails();
};

// The status and auto top-up tabs receive the whole chip, while the limits tab receives only its
// id string.
void TestCardSettings::tabsInOrderWithTheirInputs()
{
    Settings o;
    o.show();
    QCOMPARE(o.screen->title(), QStringLiteral("Настройки NFC-чипа"));
    QCOMPARE(o.screen->pages().size(), 3);
    QStringList titles;
    for (ViewController *page : o.screen->pages())
        titles << page->title();
    QCOMPARE(titles, (QStringList{"Статус", "Автопополнение", "Лимиты"}));
    QCOMPARE(o.tab<CardTabStatusViewController>(0)->card, std::optional<CardItem>(makeChip()));
    QCOMPARE(o.tab<CardTabAutoDepositesViewController>(1)->card, std::optional<CardItem>(makeChip()));
    QCOMPARE(o.tab<CardTabLimitsViewController>(2)->cardId, chipId);

    // The strip's look; the content does not swipe.
    QCOMPARE(o.screen->property("buttonBarBackgroundColor").value<QColor>(), QColor(Qt::white));
    QCOMPARE(o.screen->property("buttonBarItemTitleColor").value<QColor>(), QColor(Qt::black));
    QCOMPARE(o.screen->property("buttonBarItemFontSize").toInt(), 14);
    QVERIFY(o.screen->property("buttonBarItemFontBold").toBool());
    // Compared through name(), the #rrggbb form, so the colour's alpha is not part of the check.
    QCOMPARE(o.screen->property("selectedBarBackgroundColor").value<QColor>().name(), QStringLiteral("#256fce"));
    QCOMPARE(o.screen->property("selectedBarHeight").toDouble(), 2.0);
    // swipeToPage returning false with the index still at 0 is how the test shows that swiping is
    // switched off.
    QVERIFY(!o.screen->swipeToPage(1));
    QCOMPARE(o.screen->currentIndex(), 0);

    // The tabs are made once: switching back and forth keeps the same screens.
    const QList<ViewController *> pages = o.screen->pages();
    QVERIFY(o.screen->selectTab(2));
    QVERIFY(o.screen->selectTab(1));
    QVERIFY(o.screen->selectTab(0));
    QCOMPARE(o.screen->pages(), pages);

    // Without a chip the limits tab gets an empty chip id.
    Settings none;
    // show(0, std::nullopt) passes no chip at all, unlike the default call, which passes
    // makeChip().
    none.show(0, std::nullopt);
    QCOMPARE(none.tab<CardTabLimitsViewController>(2)->cardId, QString());
    QVERIFY(!none.tab<CardTabStatusViewController>(0)->card);
}

// selTab is the index passed to show(); shown is the title the current page must then carry.
void TestCardSettings::opensOnTheGivenTab_data()
{
    QTest::addColumn<int>("selTab");
    QTest::addColumn<QString>("shown");
    QTest::newRow("status") << 0 << "Статус";
    QTest::newRow("automatic top-up") << 1 << "Автопополнение";
    QTest::newRow("limits") << 2 << "Лимиты";
}

void TestCardSettings::opensOnTheGivenTab()
{
    QFETCH(int, selTab);
    QFETCH(QString, shown);
    Settings o;
    o.show(selTab);
    QCOMPARE(o.screen->currentIndex(), selTab);
    QCOMPARE(o.screen->currentPage()->title(), shown);
    QVERIFY(o.screen->currentPage()->isAppeared());
    // Opening on tab 0 needs no move, so an animated move is only required when starting on tab 1
    // or 2.
    if (selTab != 0)
        QVERIFY(o.screen->lastMoveAnimated());
    // The strip still reaches every other tab.
    for (int index : {0, 1, 2}) {
        QVERIFY(o.screen->selectTab(index));
        QCOMPARE(o.screen->currentIndex(), index);
        QVERIFY(o.screen->currentPage()->isAppeared());
    }
}

// Three block states: no block time, an empty block time, and blockedAt. The empty string must
// look exactly like the free case, so only a non-empty time counts as blocked.
void TestCardSettings::statusRows_data()
{
    QTest::addColumn<std::optional<QString>>("blockedTime");
    QTest::addColumn<QString>("expText");
    QTest::addColumn<QColor>("expColor");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QStringList>("rowImages");
    QTest::addColumn<bool>("actionsEnabled");
    QTest::newRow("free") << std::optional<QString>() << "31.03.2021 23:59" << QColor(Qt::transparent) << "cardOK"
                          << QStringList{"addMoney", "history", "blockCard"} << true;
    QTest::newRow("empty block time") << std::optional<QString>(QString()) << "31.03.2021 23:59"
                                      << QColor(Qt::transparent) << "cardOK"
                                      << QStringList{"addMoney", "history", "blockCard"} << true;
    // A blocked chip shows the red label instead of the expiry date and switches the top-up and
    // block icons to their Disable variants; the history icon is unchanged.
    QTest::newRow("blocked") << std::optional<QString>(blockedAt) << "ЗАБЛОКИРОВАНА" << QColor(Qt::red) << "cardBlock"
                             << QStringList{"addMoneyDisable", "history", "blockCardDisable"} << false;
}

void TestCardSettings::statusRows()
{
    QFETCH(std::optional<QString>, blockedTime);
    QFETCH(QString, expText);
    QFETCH(QColor, expColor);
    QFETCH(QString, image);
    QFETCH(QStringList, rowImages);
    QFETCH(bool, actionsEnabled);
    Settings o;
    o.show(0, makeChip(blockedTime));
    auto *status = o.tab<CardTabStatusViewController>(0);
    TableView *table = status->tableView;
    // Row 0 is the info cell; rows 1 to 3 are button cells for top-up, history and block, in that
    // order.
    QCOMPARE(table->numberOfRows(), 4);
    QVERIFY(!table->showsSeparators());
    auto *info = table->cellAt<CardInfoTableViewCell>(0);
    QVERIFY(info);
    QCOMPARE(info->reuseIdentifier(), QStringLiteral("cellCardInfo"));
    QCOMPARE(info->lblCardName->text(), QStringLiteral("Браслет"));
    // The 16-character number is split into groups of four joined by two spaces.
    QCOMPARE(info->lblCardNumber->text(), QStringLiteral("4000  1234  5678  9012"));
    QCOMPARE(info->lblActivationTime->text(), QStringLiteral("01.07.2018 09:00"));
    QCOMPARE(info->lblBalance->text(), QStringLiteral("1520.5 ₽"));
    QCOMPARE(info->lblExpTime->text(), expText);
    QCOMPARE(info->lblExpTime->textColor(), expColor);
    QCOMPARE(info->imageBlock->imageName(), image);
    QVERIFY(!info->selectionHighlight());
    // The info cell starts in view mode: the edit button shows, while the save button and name
    // field are hidden.
    QVERIFY(!info->btnEdit->isHidden());
    QVERIFY(info->btnSave->isHidden());
    QVERIFY(info->editName->isHidden());

    QStringList texts, images;
    QList<bool> enabled;
    for (int row = 1; row < 4; ++row) {
        auto *cell = table->cellAt<Button2ViewCell>(row);
        QVERIFY(cell);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("cellButton"));
        QVERIFY(!cell->selectionHighlight());
        texts << cell->labelText->text();
        images << cell->img->imageName();
        // Enabled state is read from the label's text, not from the cell, since the rows stay
        // selectable either way.
        enabled << cell->labelText->isTextEnabled();
    }
    QCOMPARE(texts, (QStringList{"Пополнить счёт", "История транзакций", "Заблокировать NFC-чип"}));
    QCOMPARE(images, rowImages);
    // The history stays available on a blocked chip.
    QCOMPARE(enabled, (QList<bool>{actionsEnabled, true, actionsEnabled}));
}

// event is the "btn click" stat the row must report (empty for none); opened is a navigator
// request such as addBalance:<id>, the word alert, or empty when nothing may appear.
void TestCardSettings::rowSelection_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("opened"); // a screen of another feature, "alert", or nothing
    QTest::newRow("details") << false << 0 << "" << "";
    QTest::newRow("top-up") << false << 1 << "card settings to deposits" << "addBalance:4000123456789012";
    QTest::newRow("history") << false << 2 << "card settings to transactions" << "operations:4000123456789012";
    QTest::newRow("block") << false << 3 << "card settings block card" << "alert";
    QTest::newRow("blocked: details") << true << 0 << "" << "";
    // On a blocked chip the top-up and block rows neither open nor report anything, while history
    // still does both.
    QTest::newRow("blocked: top-up ignored") << true << 1 << "" << "";
    QTest::newRow("blocked: history") << true << 2 << "card settings to transactions" << "operations:4000123456789012";
    QTest::newRow("blocked: block ignored") << true << 3 << "" << "";
}

void TestCardSettings::rowSelection()
{
    QFETCH(bool, blocked);
    QFETCH(int, row);
    QFETCH(QString, event);
    QFETCH(QString, opened);
    Settings o;
    o.show(0, makeChip(blocked ? std::optional<QString>(blockedAt) : std::nullopt));
    auto *status = o.tab<CardTabStatusViewController>(0);
    // selectRow succeeds for every row here, including the ones a blocked chip ignores.
    QVERIFY(status->tableView->selectRow(row));
    auto *alert = qobject_cast<AlertController *>(status->presentedViewController());
    if (opened == QLatin1String("alert")) {
        QVERIFY(alert);
        // The alert is presented over the status tab, so the shown stack's top stays the settings
        // screen.
        QCOMPARE(o.s->top(), o.screen);
    } else if (!opened.isEmpty()) {
        // Another feature's screen is asked for through the navigator, and the pushed screen is
        // expected to carry the request string as its objectName.
        QCOMPARE(o.s->navigator.requests, QStringList{opened});
        QCOMPARE(o.s->top()->objectName(), opened);
    } else {
        QVERIFY(!alert);
        QCOMPARE(o.s->top(), o.screen);
        QVERIFY(o.s->navigator.requests.isEmpty());
    }
    // A marker sent afterwards: once both are in, nothing else was reported.
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    // The expected set is the marker plus the row's event, if any; both sides are sorted because
    // stats may arrive in either order.
    QStringList expected{"marker"};
    if (!event.isEmpty())
        expected << event;
    expected.sort();
    // QTRY_COMPARE re-runs the lambda on each retry, so a fresh sorted snapshot is taken until it
    // matches or the wait times out.
    QTRY_COMPARE([&] { QStringList got = o.b.events("btn click"); got.sort(); return got; }(), expected);
    // No selection may POST to the block endpoint, not even the block row, whose alert is left
    // unanswered here.
    QVERIFY(o.b.requests("POST", blockPath).isEmpty());
}

// The empty name is its own case: it must be saved and shown as an empty name rather than dropped.
void TestCardSettings::renaming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << "Детский";
    QTest::newRow("an empty name") << "";
}

void TestCardSettings::renaming()
{
    QFETCH(QString, typed);
    Settings o;
    // Names are stored for the shown chip and for another chip id, so the test can check that
    // saving touches only the shown chip's entry.
    setCardName(o.t->store(), chipId, QStringLiteral("Старое"));
    setCardName(o.t->store(), QStringLiteral("4000999999999999"), QStringLiteral("Другой"));
    o.show();
    auto *info = o.tab<CardTabStatusViewController>(0)->tableView->cellAt<CardInfoTableViewCell>(0);
    QCOMPARE(info->lblCardName->text(), QStringLiteral("Старое"));

    // Edit swaps the name label and edit button for the text field, prefilled with the current
    // name, and the save button.
    QVERIFY(info->btnEdit->tap());
    QVERIFY(info->btnEdit->isHidden());
    QVERIFY(info->lblCardName->isHidden());
    QVERIFY(!info->btnSave->isHidden());
    QVERIFY(!info->editName->isHidden());
    QCOMPARE(info->editName->text(), QStringLiteral("Старое"));

    QVERIFY(info->editName->replaceAll(typed));
    // Save reverses the swap and puts the typed text on the label.
    QVERIFY(info->btnSave->tap());
    QVERIFY(!info->btnEdit->isHidden());
    QVERIFY(!info->lblCardName->isHidden());
    QVERIFY(info->btnSave->isHidden());
    QVERIFY(info->editName->isHidden());
    QCOMPARE(info->lblCardName->text(), typed);
    // Stored on the device under the chip id; an empty name is a name, not "none".
    QCOMPARE(getCardName(o.t->store(), chipId), std::optional<QString>(typed));
    // The stored name, even an empty one, takes the place of the chip's product name.
    QCOMPARE(cardDisplayName(o.t->store(), makeChip()), typed);
    QCOMPARE(getCardName(o.t->store(), QStringLiteral("4000999999999999")), std::optional<QString>("Другой"));

    // Renaming is local: no request and no event.
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    QCOMPARE(o.b.events("btn click"), QStringList{"marker"});
    // Every recorded request must be a GET, so saving the name sent no write to the server.
    for (const RecordedRequest &request : o.b.server.requests())
        QCOMPARE(request.method, QByteArray("GET"));
}

// answer is the alert button pressed; blockRequests is how many POSTs to blockPath must follow: 0
// for cancel and 1 for block.
void TestCardSettings::blockAlertAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("blockRequests");
    QTest::newRow("cancel") << "Отмена" << 0;
    QTest::newRow("block") << "Заблокировать" << 1;
}

void TestCardSettings::blockAlertAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, blockRequests);
    Settings o;
    // The scripted reply is the same chip, now carrying blockedAt as its block time.
    o.b.server.on("POST", blockPath, ScriptedReply::json(ChipJson::chip(chipId, "Браслет", "1520.5", blockedAt)));
    o.show();
    auto *status = o.tab<CardTabStatusViewController>(0);
    QVERIFY(status->tableView->selectRow(CardTabStatusViewController::BlockRow));
    auto *alert = qobject_cast<AlertController *>(status->presentedViewController());
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Эта операция необратима!"));
    QCOMPARE(alert->message(),
             QStringLiteral("NFC-чип станет неактивен, оплаты будут невозможны!\nСредства на счёте сохранятся."));
    QCOMPARE(alert->buttonTitles(), (QStringList{"Заблокировать", "Отмена"}));
    // The block button comes first with the destructive style, and cancel comes second with the
    // default style.
    QCOMPARE(alert->buttonStyles(), (QStringList{"destructive", "default"}));
    QVERIFY(alert->pressButtonTitled(answer));
    // Either button dismisses the alert from the status tab.
    QVERIFY(!status->presentedViewController());
    // The event went out before the alert, whatever the answer.
    QTRY_COMPARE(o.b.events("btn click"), QStringList{"card settings block card"});
    if (blockRequests) {
        QTRY_COMPARE(o.b.requests("POST", blockPath).size(), blockRequests);
        // The POST body is JSON whose cause field must hold exactly this text.
        QCOMPARE(jsonBody(o.b.requests("POST", blockPath).first()).value("cause").toString(),
                 QStringLiteral("blocked from rerUda"));
        // The block answer ends here; the cancel answer below proves silence with a marker
        // instead.
        return;
    }
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    QVERIFY(o.b.requests("POST", blockPath).isEmpty());
    QCOMPARE(o.s->top(), o.screen);
}

// The scripted delay keeps the block request in flight long enough to see the loading state and to
// try the row again.
void TestCardSettings::blockingSucceeds()
{
    Settings o;
    o.b.server.on("POST", blockPath,
                  ScriptedReply::json(ChipJson::chip(chipId, "Браслет", "1520.5", blockedAt)).withDelay(50));
    o.show();
    auto *status = o.tab<CardTabStatusViewController>(0);
    QVERIFY(status->tableView->selectRow(CardTabStatusViewController::BlockRow));
    QVERIFY(qobject_cast<AlertController *>(status->presentedViewController())->pressButtonTitled("Заблокировать"));
    // Waiting: the indicator shows, and a second attempt cannot start.
    QVERIFY(!status->loading->isHidden());
    // While loading, selecting the block row still succeeds but presents no second alert.
    QVERIFY(status->tableView->selectRow(CardTabStatusViewController::BlockRow));
    QVERIFY(!status->presentedViewController());

    // On success the settings screen is popped with animation to the list beneath it, leaving one
    // controller on the navigation stack and a toast on the list.
    QTRY_COMPARE(o.s->top()->title(), QStringLiteral("list"));
    QCOMPARE(o.s->nav->viewControllers().size(), 1);
    QVERIFY(o.s->nav->lastChangeAnimated());
    QCOMPARE(o.toastsOn(o.s->top()), QStringList{"Карта была заблокирована"});
    // Exactly one POST, despite the second selection made while waiting.
    QCOMPARE(o.b.requests("POST", blockPath).size(), 1);
    QVERIFY(o.b.events("error").isEmpty());
}

void TestCardSettings::blockingFails()
{
    Settings o;
    // An error reply: a JSON object with errorType 500 and an errorMessage in place of a chip.
    o.b.server.on("POST", blockPath, ScriptedReply::json(R"({"errorType":500,"errorMessage":"Сбой блокировки"})"));
    o.show();
    auto *status = o.tab<CardTabStatusViewController>(0);
    QVERIFY(status->tableView->selectRow(CardTabStatusViewController::BlockRow));
    QVERIFY(qobject_cast<AlertController *>(status->presentedViewController())->pressButtonTitled("Заблокировать"));
    // The failure is reported as an "error" stat prefixed with "blockCard: ", and the bare message
    // is shown as a toast on the status tab.
    QTRY_COMPARE(o.b.events("error"), QStringList{"blockCard: Сбой блокировки"});
    QTRY_COMPARE(o.toastsOn(status), QStringList{"Сбой блокировки"});
    // The screen stays open and the loading indicator is hidden again.
    QCOMPARE(o.s->top(), o.screen);
    QVERIFY(status->loading->isHidden());
    // Nothing else changed: the chip still looks free and can be tried again.
    auto *info = status->tableView->cellAt<CardInfoTableViewCell>(0);
    QCOMPARE(info->imageBlock->imageName(), QStringLiteral("cardOK"));
    // A second try presents the alert again, so no blocked-in-progress state was left behind.
    QVERIFY(status->tableView->selectRow(CardTabStatusViewController::BlockRow));
    QVERIFY(qobject_cast<AlertController *>(status->presentedViewController()));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestCardSettings)
#include "tst_cardsettings.moc"
