/*
 * Checks the card settings tab that lists automatic top-up rules, each shown with its saved card,
 * threshold, amount, last run and on/off state, followed by an add button row. Rules extends the
 * Settings fixture. Its open scripts GET /autoDeposits and GET /depositTemplates and shows the
 * settings screen on the top-up tab, phase reports which of the spinner, list and error label is
 * visible, and settleEvents with clicks reads usage events in order. Tests follow reloading on
 * each appearance, load failures, toggling a rule with a PUT, the swipe actions, opening the add
 * and edit form after the saved cards are fetched again, and deleting a rule.
 */
#include "AddDepositeViewController.h"
#include "ApiPay.h"
#include "AutoDepositeTableViewCell.h"
#include "ButtonViewCell.h"
#include "CardTabAutoDepositesViewController.h"
#include "SettingsFixture.h"

#include <QTest>

using namespace ChipJson;
using namespace SettingsFixture;

namespace {

// The default saved cards for open: t1 and t2, in that order.
const QByteArray twoSavedCards = list({savedCard("t1", "Visa *1234"), savedCard("t2", "Мир *9876")});
// A reply with an error type and a message; the tab shows the message, and the error event pairs
// it with the name of the failing call.
const QByteArray refused = R"({"errorType":500,"errorMessage":"Сбой"})";

// The automatic top-up tab shown, its backend scripted.
struct Rules : Settings {
    CardTabAutoDepositesViewController *tab = nullptr;

    void open(const QByteArray &rules, const QByteArray &templates = twoSavedCards)
    {
        b.server.on("GET", "/autoDeposits", ScriptedReply::json(rules));
        b.server.on("GET", "/depositTemplates", ScriptedReply::json(templates));
        // The settings screen opens on the top-up tab, whose controller is taken from tab index 1.
        show(CardSettingsViewController::AutoDepositesTab);
        tab = Settings::tab<CardTabAutoDepositesViewController>(1);
    }
    // Which of the three looks the tab has.
    QString phase() const
    {
        // Every visible part is joined with '+', so a single word means exactly one look is
        // showing, and a failed load reads "error " followed by the label text.
        QStringList shown;
        if (!tab->loading->isHidden())
            shown << QStringLiteral("loading");
        if (!tab->tableView->isHidden())
            shown << QStringLiteral("list");
        if (!tab->lblError->isHidden())
            shown << QStringLiteral("error ") + tab->lblError->text();
        return shown.join(QLatin1Char('+'));
    }
    AutoDepositeTableViewCell *rule(int row) { return tab->tableView->cellAt<AutoDepositeTableViewCell>(row); }
    // Counts the GET /autoDeposits requests made so far, which is one per load of the list.
    int loads() const { return int(b.requests("GET", "/autoDeposits").size()); }
    // A usage event sent now arrives after everything sent before it.
    void settleEvents()
    {
        ApiPay::sendStat(*t, QStringLiteral("btn click"), QStringLiteral("marker"));
        QTRY_VERIFY(b.events("btn click").contains("marker"));
    }
    QStringList clicks() const
    {
        // The marker from settleEvents is removed, so comparisons see only the events sent by the
        // code under test.
        QStringList out = b.events("btn click");
        out.removeAll(QStringLiteral("marker"));
        return out;
    }
};

} // namespace

class TestAutoDeposites : public QObject {
    Q_OBJECT
private slots:
    void rulesWithTheirSavedCards_data();
    void rulesWithTheirSavedCards();
    void loadsOnEveryAppearance();
    void loadFailures_data();
    void loadFailures();
    void switchingARule_data();
    void switchingARule();
    void switchingFails();
    void swipeActionsAreImages();
    void adding_data();
    void adding();
    void editing_data();
    void editing();
    void deleting_data();
    void deleting();
};

void TestAutoDeposites::rulesWithTheirSavedCards_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QByteArray>("templates");
    QTest::addColumn<QStringList>("shown"); // card, threshold, amount, last run, on/off
    // 150.75 is shown as 150,75 and 500 as 500,00, with two decimals after a comma, and the last
    // run is shown as day, month, year and time.
    QTest::newRow("matching card, last run")
        << deposite("r1", "t2", "150.75", "500", true, QStringLiteral("2019-03-01T10:05:00.000+03:00")) << twoSavedCards
        << QStringList{"Мир *9876", "150,75", "500,00", "01.03.2019 10:05", "on"};
    // A rule that never ran shows "-" for its last run.
    QTest::newRow("never ran") << deposite("r1", "t1", "100", "1000", false) << twoSavedCards
                               << QStringList{"Visa *1234", "100,00", "1000,00", "-", "off"};
    // A template id with no matching saved card leaves the card label empty, and so does an empty
    // saved card list.
    QTest::newRow("no matching saved card") << deposite("r1", "gone", "100", "300", true) << twoSavedCards
                                            << QStringList{"", "100,00", "300,00", "-", "on"};
    QTest::newRow("no saved cards at all") << deposite("r1", "t1", "100", "300", true) << QByteArray("[]")
                                           << QStringList{"", "100,00", "300,00", "-", "on"};
    // When two saved cards share t1, the first one in the list names the rule.
    QTest::newRow("first match wins")
        << deposite("r1", "t1", "1", "2", true)
        << list({savedCard("t1", "Первая"), savedCard("t1", "Вторая")})
        << QStringList{"Первая", "1,00", "2,00", "-", "on"};
}

void TestAutoDeposites::rulesWithTheirSavedCards()
{
    QFETCH(QByteArray, rule);
    QFETCH(QByteArray, templates);
    QFETCH(QStringList, shown);
    Rules o;
    o.open(list({rule}), templates);
    QCOMPARE(o.tab->title(), QStringLiteral("Автопополнение"));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // Two rows: the single rule and the add button.
    QCOMPARE(o.tab->tableView->numberOfRows(), 2);
    QCOMPARE(o.tab->depositeItems.first().cardName, std::optional<Text>(Text(shown.first())));
    AutoDepositeTableViewCell *cell = o.rule(0);
    QCOMPARE(cell->reuseIdentifier(), QStringLiteral("cellDeposite"));
    QCOMPARE((QStringList{cell->lblCard->text(), cell->lblBalanceMin->text(), cell->lblDeposite->text(),
                          cell->lblLastDeposite->text(), cell->btnActive->isSelected() ? "on" : "off"}),
             shown);
    QVERIFY(!cell->selectionHighlight());
    QCOMPARE(cell->mainView->cornerRadius(), 20.0);
    auto *add = o.tab->tableView->cellAt<ButtonViewCell>(1);
    QCOMPARE(add->reuseIdentifier(), QStringLiteral("cellButton"));
    QCOMPARE(add->btn->title(), QStringLiteral("Добавить автопополнение"));
    // The rules request carries clientSpaceId and the chip's cardId, and the saved cards request
    // carries clientSpaceId.
    QCOMPARE(o.b.requests("GET", "/autoDeposits").first().query().queryItemValue("clientSpaceId"),
             QStringLiteral("77"));
    QCOMPARE(o.b.requests("GET", "/autoDeposits").first().query().queryItemValue("cardId"), chipId);
    QCOMPARE(o.b.requests("GET", "/depositTemplates").first().query().queryItemValue("clientSpaceId"),
             QStringLiteral("77"));
}

void TestAutoDeposites::loadsOnEveryAppearance()
{
    Rules o;
    // The 40 ms delay on the rules keeps the spinner visible right after the tab is shown.
    o.b.server.on("GET", "/autoDeposits", ScriptedReply::json(list({deposite("r1", "t1", "100", "300", true)})).withDelay(40));
    o.b.server.on("GET", "/depositTemplates", ScriptedReply::json(twoSavedCards));
    o.show(CardSettingsViewController::AutoDepositesTab);
    o.tab = o.Settings::tab<CardTabAutoDepositesViewController>(1);
    QCOMPARE(o.phase(), QStringLiteral("loading"));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    QCOMPARE(o.loads(), 1);
    // Another tab and back, and a screen pushed over the settings and popped.
    QVERIFY(o.screen->selectTab(0));
    QVERIFY(o.screen->selectTab(1));
    // Coming back to the tab shows the spinner again and fetches the list afresh.
    QCOMPARE(o.phase(), QStringLiteral("loading"));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    o.s->nav->pushViewController(new ViewController(*o.t), false);
    o.s->nav->popViewController(false);
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // Three loads in total: the first showing, the switch back to the tab, and reappearing after
    // the pushed screen is popped.
    QCOMPARE(o.loads(), 3);
}

void TestAutoDeposites::loadFailures_data()
{
    QTest::addColumn<bool>("rulesFail");
    QTest::addColumn<QString>("event");
    QTest::newRow("rules") << true << "getAutoDeposites: Сбой";
    QTest::newRow("saved cards") << false << "loadDepositesTemplates: Сбой";
}

void TestAutoDeposites::loadFailures()
{
    QFETCH(bool, rulesFail);
    QFETCH(QString, event);
    Rules o;
    // Each row refuses exactly one of the two requests and answers the other normally.
    o.open(rulesFail ? refused : list({deposite("r1", "t1", "100", "300", true)}), rulesFail ? twoSavedCards : refused);
    QTRY_COMPARE(o.phase(), QStringLiteral("error Сбой"));
    QTRY_COMPARE(o.b.events("error"), QStringList{event});
    if (rulesFail)
        QVERIFY(o.b.requests("GET", "/depositTemplates").isEmpty());
}

void TestAutoDeposites::switchingARule_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("event");
    QTest::newRow("an active rule goes off") << true << "disable auto deposit";
    QTest::newRow("an inactive rule goes on") << false << "enable auto deposit";
}

void TestAutoDeposites::switchingARule()
{
    QFETCH(bool, active);
    QFETCH(QString, event);
    Rules o;
    // The 30 ms delay keeps the PUT pending so the state can be checked before the reply arrives.
    o.b.server.on("PUT", "/autoDeposits/r2", ScriptedReply::json("{}").withDelay(30));
    o.open(list({deposite("r1", "t1", "100", "300", false), deposite("r2", "t2", "150.75", "500", active)}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // Selecting a rule row toggles that rule; row 1 is the second rule, r2.
    QVERIFY(o.tab->tableView->selectRow(1));
    // No indicator and no change until the backend agrees.
    QCOMPARE(o.phase(), QStringLiteral("list"));
    // The button keeps its old state while the PUT is pending, then flips together with the stored
    // item once the reply arrives.
    QCOMPARE(o.rule(1)->btnActive->isSelected(), active);
    QTRY_COMPARE(o.rule(1)->btnActive->isSelected(), !active);
    QCOMPARE(o.tab->depositeItems.at(1).active, !active);
    const QJsonObject body = jsonBody(o.b.requests("PUT", "/autoDeposits/r2").first());
    QCOMPARE(body.value("active").toBool(), !active);
    // The PUT repeats the rule's stored threshold, amount and template, with only active changed;
    // 150.75 keeps its fraction.
    QCOMPARE(body.value("balanceThreshold").toDouble(), 150.75);
    QCOMPARE(body.value("depositAmount").toDouble(), 500.0);
    QCOMPARE(body.value("templateId").toString(), QStringLiteral("t2"));
    // The list is not loaded again, and the other rule is untouched.
    QCOMPARE(o.loads(), 1);
    QVERIFY(!o.rule(0)->btnActive->isSelected());
    // The event name tells which way the rule went, and after settleEvents no second click has
    // appeared, so one toggle sends one event.
    QTRY_COMPARE(o.clicks(), QStringList{event});
    o.settleEvents();
    QCOMPARE(o.clicks(), QStringList{event});
}

void TestAutoDeposites::switchingFails()
{
    Rules o;
    o.b.server.on("PUT", "/autoDeposits/r1", ScriptedReply::json(refused));
    o.open(list({deposite("r1", "t1", "100", "300", true)}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // The toggle stands for the row.
    QVERIFY(o.rule(0)->btnActive->tap());
    QTRY_COMPARE(o.b.events("error"), QStringList{"editAutoDeposit: Сбой"});
    // The toast joins a fixed phrase with the server's message.
    QTRY_COMPARE(o.toastsOn(o.tab), QStringList{"Не удалось изменить автопополнение. Сбой"});
    // After the refusal the button and the stored item both stay on.
    QVERIFY(o.rule(0)->btnActive->isSelected());
    QVERIFY(o.tab->depositeItems.first().active);
}

void TestAutoDeposites::swipeActionsAreImages()
{
    Rules o;
    o.open(list({deposite("r1", "t1", "100", "300", true)}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // The rule row has two image-only actions, edit then trash, each 30x30 on white, and the add
    // button row has none.
    const QList<SwipeAction> actions = o.tab->tableView->swipeActions(0);
    QCOMPARE(actions.size(), 2);
    QStringList images;
    for (const SwipeAction &action : actions) {
        images << action.image;
        QVERIFY(action.title.isEmpty());
        QCOMPARE(action.imageSize, QSizeF(30, 30));
        QCOMPARE(action.backgroundColor, QColor(Qt::white));
    }
    QCOMPARE(images, (QStringList{"edit", "trash"}));
    QVERIFY(o.tab->tableView->swipeActions(1).isEmpty());
}

void TestAutoDeposites::adding_data()
{
    QTest::addColumn<QByteArray>("templates");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("error");
    QTest::newRow("saved cards: the form opens") << twoSavedCards << "" << "";
    QTest::newRow("no saved card") << QByteArray("[]") << "У Вас нет ни одной привязанной карты." << "";
    QTest::newRow("saved cards fail") << refused << "Ошибка сети, проверьте настройки интернета"
                                      << "loadDepositesTemplates: Сбой";
}

void TestAutoDeposites::adding()
{
    QFETCH(QByteArray, templates);
    QFETCH(QString, toast);
    QFETCH(QString, error);
    Rules o;
    o.open(list({deposite("r1", "t1", "100", "300", true)}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // Rescripted after the first load because adding fetches the saved cards again; the 30 ms
    // delay makes the spinner visible.
    o.b.server.on("GET", "/depositTemplates", ScriptedReply::json(templates).withDelay(30));
    QVERIFY(o.tab->tableView->selectRow(1));
    QCOMPARE(o.phase(), QStringLiteral("loading"));
    if (toast.isEmpty()) {
        QTRY_VERIFY(o.s->topAs<AddDepositeViewController>());
        auto *form = o.s->topAs<AddDepositeViewController>();
        // A new rule: the form gets no edited rule, the tab's chip, no chosen saved card and both
        // templates.
        QVERIFY(!form->autoDeposite);
        QCOMPARE(form->card, std::optional<CardItem>(makeChip()));
        QCOMPARE(form->currentTemplate, -1);
        QCOMPARE(form->templates.size(), 2);
        QCOMPARE(QString(form->templates.at(1).name), QStringLiteral("Мир *9876"));
    } else {
        // With no saved card, or a failed fetch, the form does not open: a toast appears and the
        // settings screen stays on top with the list back.
        QTRY_COMPARE(o.toastsOn(o.tab), QStringList{toast});
        QCOMPARE(o.s->top(), o.screen);
        QCOMPARE(o.phase(), QStringLiteral("list"));
    }
    // The add click is reported in every row, even when the form does not open.
    QTRY_COMPARE(o.clicks(), QStringList{"add auto deposit"});
    QTRY_COMPARE(o.b.events("error"), error.isEmpty() ? QStringList() : QStringList{error});
    o.settleEvents();
    QCOMPARE(o.clicks(), QStringList{"add auto deposit"});
}

void TestAutoDeposites::editing_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QByteArray>("templates");
    QTest::addColumn<int>("chosen"); // -2: no form
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("error");
    QTest::newRow("its saved card chosen") << deposite("r1", "t2", "150.75", "500", true) << twoSavedCards << 1
                                           << "" << QStringList{"edit auto deposit"} << "";
    // A rule whose template is gone opens with no saved card chosen (-1).
    QTest::newRow("no matching saved card") << deposite("r1", "gone", "100", "300", true) << twoSavedCards << -1
                                            << "" << QStringList{"edit auto deposit"} << "";
    QTest::newRow("no saved card") << deposite("r1", "t1", "100", "300", true) << QByteArray("[]") << -2
                                   << "У Вас нет ни одной привязанной карты." << QStringList{"edit auto deposit"}
                                   << "";
    // When the saved cards fail, no edit click is sent and the toast is the server's message
    // alone, whereas the add path shows a fixed network message.
    QTest::newRow("saved cards fail") << deposite("r1", "t1", "100", "300", true) << refused << -2 << "Сбой"
                                      << QStringList{} << "loadDepositesTemplates: Сбой";
}

void TestAutoDeposites::editing()
{
    QFETCH(QByteArray, rule);
    QFETCH(QByteArray, templates);
    QFETCH(int, chosen);
    QFETCH(QString, toast);
    QFETCH(QStringList, clicks);
    QFETCH(QString, error);
    Rules o;
    o.open(list({rule}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    o.b.server.on("GET", "/depositTemplates", ScriptedReply::json(templates).withDelay(30));
    // The edit swipe on row 0 fetches the saved cards again before opening the form.
    QVERIFY(o.tab->tableView->triggerSwipeAction(0, CardTabAutoDepositesViewController::EditAction));
    QCOMPARE(o.phase(), QStringLiteral("loading"));
    if (chosen >= -1) {
        QTRY_VERIFY(o.s->topAs<AddDepositeViewController>());
        auto *form = o.s->topAs<AddDepositeViewController>();
        QCOMPARE(form->currentTemplate, chosen);
        QVERIFY(form->autoDeposite);
        // The form receives the tab's stored rule unchanged.
        QCOMPARE(*form->autoDeposite, o.tab->depositeItems.first());
    } else {
        QTRY_COMPARE(o.toastsOn(o.tab), QStringList{toast});
        QCOMPARE(o.s->top(), o.screen);
        QCOMPARE(o.phase(), QStringLiteral("list"));
    }
    QTRY_COMPARE(o.clicks(), clicks);
    QTRY_COMPARE(o.b.events("error"), error.isEmpty() ? QStringList() : QStringList{error});
    o.settleEvents();
    QCOMPARE(o.clicks(), clicks);
}

void TestAutoDeposites::deleting_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("the only rule goes") << false;
    QTest::newRow("delete fails") << true;
}

void TestAutoDeposites::deleting()
{
    QFETCH(bool, fails);
    Rules o;
    o.b.server.on("DELETE", "/autoDeposits/r1", ScriptedReply::json(fails ? refused : QByteArray("{}")));
    o.open(list({deposite("r1", "t1", "100", "300", true)}));
    QTRY_COMPARE(o.phase(), QStringLiteral("list"));
    // Rescripted before the delete, so the reload after a successful delete returns no rules.
    o.b.server.on("GET", "/autoDeposits", ScriptedReply::json("[]"));
    QVERIFY(o.tab->tableView->triggerSwipeAction(0, CardTabAutoDepositesViewController::DeleteAction));
    // At once, without a question.
    QVERIFY(!o.tab->presentedViewController());
    QTRY_COMPARE(o.b.requests("DELETE", "/autoDeposits/r1").size(), 1);
    if (fails) {
        QTRY_COMPARE(o.toastsOn(o.tab), QStringList{"Сбой"});
        QTRY_COMPARE(o.b.events("error"), QStringList{"deleteAutoDeposit: Сбой"});
        // On failure the rule row and the button stay, and the list is not reloaded.
        QCOMPARE(o.tab->tableView->numberOfRows(), 2);
        QCOMPARE(o.loads(), 1);
    } else {
        // On success the list is reloaded and only the add button remains, now at row 0.
        QTRY_COMPARE(o.tab->tableView->numberOfRows(), 1);
        QCOMPARE(o.loads(), 2);
        QVERIFY(o.tab->tableView->cellAt<ButtonViewCell>(0));
        QCOMPARE(o.phase(), QStringLiteral("list"));
    }
    // The delete click is reported whether or not the backend refuses.
    QTRY_COMPARE(o.clicks(), QStringList{"delete auto deposit"});
}

QTEST_MAIN(TestAutoDeposites)
#include "tst_autodeposites.moc"
