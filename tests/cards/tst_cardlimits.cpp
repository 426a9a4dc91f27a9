/*
 * Exercises the limits tab of the card settings screen: loading the day and month limits, editing
 * their amounts, and the buttons that switch each limit on and off. Limits extends the Settings
 * fixture, and its open method scripts the limits reply, shows the settings screen on this tab and
 * waits for the first request. Each row is read as a short text built by rowLook, and sent lists
 * the amount in each PUT to a limit path. Tests can then compare what the user sees with what
 * reached the backend.
 */
#include "ApiPay.h"
#include "CardTabLimitsViewController.h"
#include "SettingsFixture.h"

#include <QTest>

using namespace ChipJson;
using namespace SettingsFixture;

namespace {

const QString dayType = QStringLiteral("DEBIT_DAY_LIMIT");
const QString monthType = QStringLiteral("DEBIT_MONTH_LIMIT");
// PUT targets for one limit type: the limits path followed by the type name.
const QString dayPath = QStringLiteral("/cardLimits/4000123456789012/limits/DEBIT_DAY_LIMIT");
const QString monthPath = QStringLiteral("/cardLimits/4000123456789012/limits/DEBIT_MONTH_LIMIT");

QByteArray dayLimit(const std::optional<QString> &amount)
{
    return limit(chipId, dayType, amount);
}

QByteArray monthLimit(const std::optional<QString> &amount)
{
    return limit(chipId, monthType, amount);
}

// How a row looks: "on 1500" (button selected, field enabled) or "off 0".
QString rowLook(Button *button, TextField *field)
{
    QString look = button->isSelected() ? QStringLiteral("on ") : QStringLiteral("off ");
    if (field->isEnabled() != button->isSelected())
        look += QStringLiteral("(field %1) ").arg(field->isEnabled() ? "enabled" : "disabled");
    return look + field->text();
}

struct Limits : Settings {
    CardTabLimitsViewController *tab = nullptr;

    void open(const QByteArray &limits)
    {
        b.server.on("GET", limitsPath, ScriptedReply::json(limits));
        show(CardSettingsViewController::LimitsTab);
        // The limits tab sits at index 2 of the settings screen.
        tab = Settings::tab<CardTabLimitsViewController>(2);
        // Waits for the limits GET, so each test starts once the load has been requested.
        QVERIFY(b.server.waitForRequests(1));
    }
    QString day() const { return rowLook(tab->btnDay, tab->dayLimit); }
    QString month() const { return rowLook(tab->btnMonth, tab->monthLimit); }
    // The user types into a field and leaves it.
    void enter(TextField *field, const QString &text)
    {
        field->beginEditing();
        field->replaceAll(text);
        field->endEditing();
    }
    // Amounts come out in the order the PUTs were recorded. An amount that is missing or not an
    // integer is listed as -1.
    QList<qint64> sent(const QString &path) const
    {
        QList<qint64> amounts;
        for (const RecordedRequest &request : b.requests("PUT", path))
            amounts << jsonBody(request).value("amount").toInteger(-1);
        return amounts;
    }
};

} // namespace

class TestCardLimits : public QObject {
    Q_OBJECT
private slots:
    void loadedLimits_data();
    void loadedLimits();
    void loadsOnceAndFailureOnlyReports();
    void editingEnds_data();
    void editingEnds();
    void sameAmountIsSentAgainAndReturnEndsEditing();
    void checkButtons();
    void onlyDigitsGetIn();
    void failedChangeRestoresBothFields();
};

// Amounts round half to even to whole units: 1500.5 becomes 1500 and 1501.5 becomes 1502. Records
// apply in order, so a later record for a type replaces the earlier one, or clears it when it has
// no amount. A missing or zero amount leaves the row off with 0.
void TestCardLimits::loadedLimits_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::newRow("day 1500") << list({dayLimit(QStringLiteral("1500"))}) << "on 1500" << "off 0";
    QTest::newRow("month without an amount")
        << list({dayLimit(QStringLiteral("700")), monthLimit(std::nullopt)}) << "on 700" << "off 0";
    QTest::newRow("month 0") << list({dayLimit(QStringLiteral("1")), monthLimit(QStringLiteral("0"))}) << "on 1"
                             << "off 0";
    QTest::newRow("half to even down") << list({dayLimit(QStringLiteral("1500.5"))}) << "on 1500" << "off 0";
    QTest::newRow("a later empty record turns the row off")
        << list({dayLimit(QStringLiteral("1500")), dayLimit(std::nullopt), monthLimit(QStringLiteral("10"))})
        << "off 0" << "on 10";
    QTest::newRow("half to even up") << list({monthLimit(QStringLiteral("1501.5"))}) << "off 0" << "on 1502";
    QTest::newRow("a later record wins")
        << list({monthLimit(QStringLiteral("9000")), monthLimit(QStringLiteral("3000"))}) << "off 0" << "on 3000";
    QTest::newRow("other types ignored")
        << list({dayLimit(QStringLiteral("1")), limit(chipId, "CREDIT_DAY_LIMIT", QStringLiteral("100"))}) << "on 1"
        << "off 0";
}

void TestCardLimits::loadedLimits()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, day);
    QFETCH(QString, month);
    Limits o;
    o.open(answer);
    QCOMPARE(o.tab->title(), QStringLiteral("Лимиты"));
    // Every case changes at least one row, so its answer can be waited for; a type
    // without a record keeps the rows' first look (no limit).
    QTRY_VERIFY(o.day() != QLatin1String("off 0") || o.month() != QLatin1String("off 0"));
    QCOMPARE(o.day(), day);
    QCOMPARE(o.month(), month);
    // After a load, the confirmed amounts equal the field texts. A failed change later restores
    // the fields from these.
    QCOMPARE(o.tab->oldDayLimit, o.tab->dayLimit->text());
    QCOMPARE(o.tab->oldMonthLimit, o.tab->monthLimit->text());
}

// A failed load logs one error and leaves both rows off. Switching tabs and reappearing must not
// request again. The marker gives any extra request time to be recorded before the count is
// checked.
void TestCardLimits::loadsOnceAndFailureOnlyReports()
{
    Limits o;
    o.open(R"({"errorType":500,"errorMessage":"Нет связи"})");
    QTRY_COMPARE(o.b.events("error"), QStringList{"getCardLimits: Нет связи"});
    QCOMPARE(o.day(), QStringLiteral("off 0"));
    QCOMPARE(o.month(), QStringLiteral("off 0"));
    // Showing the tab again loads nothing more.
    QVERIFY(o.screen->selectTab(0));
    QVERIFY(o.screen->selectTab(2));
    o.s->nav->pushViewController(new ViewController(*o.t), false);
    o.s->nav->popViewController(false);
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    QCOMPARE(o.b.requests("GET", limitsPath).size(), 1);
}

// Leading zeros are dropped (0042 becomes 42). 0 is sent to remove a limit, and the row turns off
// however the backend answers. An empty field sends nothing and stays on with no text.
// 9223372036854775807, the largest qint64, is sent; one more does not fit, so nothing goes out and
// the field returns to the confirmed 1500.
void TestCardLimits::editingEnds_data()
{
    QTest::addColumn<bool>("month");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<qint64>>("sent");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day 2500") << false << "2500" << QList<qint64>{2500} << dayLimit(QStringLiteral("2500"))
                              << "on 2500";
    QTest::newRow("month 40000") << true << "40000" << QList<qint64>{40000} << monthLimit(QStringLiteral("40000"))
                                 << "on 40000";
    QTest::newRow("the backend's amount is shown")
        << false << "2500" << QList<qint64>{2500} << dayLimit(QStringLiteral("2000")) << "on 2000";
    QTest::newRow("0 removes, answered without an amount")
        << false << "0" << QList<qint64>{0} << dayLimit(std::nullopt) << "off 0";
    QTest::newRow("0 removes, answered with 0") << true << "0" << QList<qint64>{0} << monthLimit(QStringLiteral("0"))
                                                << "off 0";
    QTest::newRow("leading zeros") << false << "0042" << QList<qint64>{42} << dayLimit(QStringLiteral("42"))
                                   << "on 42";
    QTest::newRow("empty sends nothing") << false << "" << QList<qint64>{} << QByteArray() << "on ";
    QTest::newRow("the largest amount") << false << "9223372036854775807" << QList<qint64>{9223372036854775807LL}
                                        << dayLimit(QStringLiteral("1500")) << "on 1500";
    QTest::newRow("too large to send: back to the confirmed amount")
        << false << "9223372036854775808" << QList<qint64>{} << QByteArray() << "on 1500";
}

void TestCardLimits::editingEnds()
{
    QFETCH(bool, month);
    QFETCH(QString, typed);
    QFETCH(QList<qint64>, sent);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    Limits o;
    o.open(list({dayLimit(QStringLiteral("1500")), monthLimit(QStringLiteral("1500"))}));
    QTRY_COMPARE(o.day(), QStringLiteral("on 1500"));
    QTRY_COMPARE(o.month(), QStringLiteral("on 1500"));
    const QString path = month ? monthPath : dayPath;
    // Cases that expect no PUT script no reply for it.
    if (!answer.isEmpty())
        o.b.server.on("PUT", path, ScriptedReply::json(answer));
    o.enter(month ? o.tab->monthLimit : o.tab->dayLimit, typed);
    const QString event = month ? QStringLiteral("month limit change") : QStringLiteral("day limit change");
    // The change event is logged even when nothing is sent.
    QTRY_COMPARE(o.b.events("btn click"), QStringList{event});
    // When nothing is expected, the marker gives a stray PUT time to be recorded before sent is
    // compared.
    if (sent.isEmpty()) {
        ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
        QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    }
    QTRY_COMPARE(o.sent(path), sent);
    QTRY_COMPARE(month ? o.month() : o.day(), shown);
    QVERIFY(o.b.events("error").isEmpty());
}

void TestCardLimits::sameAmountIsSentAgainAndReturnEndsEditing()
{
    Limits o;
    o.open(list({dayLimit(QStringLiteral("1500"))}));
    QTRY_COMPARE(o.day(), QStringLiteral("on 1500"));
    o.b.server.on("PUT", dayPath, ScriptedReply::json(dayLimit(QStringLiteral("1500"))));
    // Editing ends without a change: sent all the same.
    o.tab->dayLimit->beginEditing();
    o.tab->dayLimit->endEditing();
    QTRY_COMPARE(o.sent(dayPath), QList<qint64>{1500});
    // The return key ends editing of the whole screen.
    o.tab->dayLimit->beginEditing();
    // Typing appends to the existing 1500, so 15000 is sent.
    o.tab->dayLimit->typeText(QStringLiteral("0"));
    emit o.tab->dayLimit->returnPressed();
    QVERIFY(!o.tab->dayLimit->isEditing());
    QTRY_COMPARE(o.sent(dayPath), (QList<qint64>{1500, 15000}));
    QTRY_COMPARE(o.b.events("btn click"), (QStringList{"day limit change", "day limit change"}));
}

void TestCardLimits::checkButtons()
{
    Limits o;
    o.open(list({dayLimit(QStringLiteral("1500")), monthLimit(QStringLiteral("30000"))}));
    QTRY_COMPARE(o.month(), QStringLiteral("on 30000"));
    // The removal reply is delayed 30 ms, which shows that the row turns off before the answer.
    // oldMonthLimit becomes 0 only once the answer confirms it.
    o.b.server.on("PUT", monthPath, ScriptedReply::json(monthLimit(std::nullopt)).withDelay(30));

    // Off: the field empties and locks at once, and the limit goes at once.
    QVERIFY(o.tab->btnMonth->tap());
    QCOMPARE(o.month(), QStringLiteral("off 0"));
    QTRY_COMPARE(o.sent(monthPath), QList<qint64>{0});
    QTRY_COMPARE(o.tab->oldMonthLimit, QStringLiteral("0"));
    QCOMPARE(o.month(), QStringLiteral("off 0"));

    // On: nothing is sent until an amount is entered.
    QVERIFY(o.tab->btnMonth->tap());
    // Switched back on, the field is enabled and shows 0, but nothing goes out; the marker gives
    // any stray PUT time to appear.
    QCOMPARE(o.month(), QStringLiteral("on 0"));
    o.b.server.on("PUT", monthPath, ScriptedReply::json(monthLimit(QStringLiteral("5000"))));
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    QCOMPARE(o.sent(monthPath), QList<qint64>{0});
    o.enter(o.tab->monthLimit, QStringLiteral("5000"));
    QTRY_COMPARE(o.sent(monthPath), (QList<qint64>{0, 5000}));
    QTRY_COMPARE(o.month(), QStringLiteral("on 5000"));
    // The day row was never touched.
    QCOMPARE(o.day(), QStringLiteral("on 1500"));
    QVERIFY(o.b.requests("PUT", dayPath).isEmpty());
}

void TestCardLimits::onlyDigitsGetIn()
{
    Limits o;
    o.open(list({dayLimit(QStringLiteral("1500"))}));
    QTRY_COMPARE(o.day(), QStringLiteral("on 1500"));
    TextField *field = o.tab->dayLimit;
    field->beginEditing();
    QVERIFY(!field->replaceAll(QStringLiteral("12a")));
    QVERIFY(!field->typeText(QStringLiteral("-")));
    QVERIFY(!field->typeText(QStringLiteral(" ")));
    QCOMPARE(field->text(), QStringLiteral("1500"));
    // Rejected input returns false and leaves the text unchanged. Deleting the last character of
    // 1500 and then typing 7 gives 1507.
    QVERIFY(field->deleteBackward());
    QVERIFY(field->typeText(QStringLiteral("7")));
    QCOMPARE(field->text(), QStringLiteral("1507"));
    QCOMPARE(field->keyboard(), QStringLiteral("number"));
    // A field whose limit is off takes nothing.
    QVERIFY(!o.tab->monthLimit->replaceAll(QStringLiteral("5")));
}

// A failed day change puts both fields back to their confirmed amounts, dropping the month's
// unsent 777. Ending the month edit then sends that field, which the backend also refuses, and
// that refusal is the second error.
void TestCardLimits::failedChangeRestoresBothFields()
{
    Limits o;
    o.open(list({dayLimit(QStringLiteral("1500")), monthLimit(QStringLiteral("30000"))}));
    QTRY_COMPARE(o.month(), QStringLiteral("on 30000"));
    o.b.server.on("PUT", dayPath, ScriptedReply::json(R"({"errorType":400,"errorMessage":"Недопустимая сумма"})"));
    o.b.server.on("PUT", monthPath, ScriptedReply::json(R"({"errorType":400,"errorMessage":"Отказ"})"));

    // The month field holds a typed amount not yet sent; the day change fails.
    o.tab->monthLimit->beginEditing();
    o.tab->monthLimit->replaceAll(QStringLiteral("777"));
    o.enter(o.tab->dayLimit, QStringLiteral("2500"));
    QTRY_COMPARE(o.b.events("error"), QStringList{"setCardLimit: Недопустимая сумма"});
    QCOMPARE(o.tab->dayLimit->text(), QStringLiteral("1500"));
    QCOMPARE(o.tab->monthLimit->text(), QStringLiteral("30000"));
    o.tab->monthLimit->endEditing();
    QTRY_COMPARE(o.b.events("error").size(), 2);

    // A failed switch-off: the limit is still in force, and the row says so again.
    QVERIFY(o.tab->btnDay->tap());
    QTRY_COMPARE(o.b.events("error").size(), 3);
    QCOMPARE(o.day(), QStringLiteral("on 1500"));
    QCOMPARE(o.month(), QStringLiteral("on 30000"));
    // No message to the user.
    QVERIFY(o.toastsOn(o.tab).isEmpty());
}

QTEST_MAIN(TestCardLimits)
#include "tst_cardlimits.moc"
