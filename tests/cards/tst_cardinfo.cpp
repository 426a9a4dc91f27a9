/*
 * Drives the card overview screen against a scripted backend and checks what its five rows show
 * and which screens they open. Each test builds an Overview, scripts replies for the three GET
 * endpoints the screen loads (limits, automatic deposits, operations) with answer, then calls
 * show. Assertions read labels, progress bars and the controller's stored fields, along with the
 * requests and events the fake backend recorded. Pushing and popping a plain ViewController makes
 * the overview appear again; several tests rely on this to make it reload.
 */
#include "ApiPay.h"
#include "AutoPayViewCell.h"
#include "ButtonViewCell.h"
#include "CardDisplay.h"
#include "CardInfoViewCell.h"
#include "CardInfoViewController.h"
#include "ChipJson.h"
#include "FakeBackend.h"
#include "LastTrViewCell.h"
#include "RecordDecoding.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "SpendingsViewCell.h"

#include <QTest>

using namespace ChipJson;

namespace {

// The chip number also appears inside limitsPath and in the expected header text and screen names
// below, so they must change together.
const QString chipId = QStringLiteral("4000123456789012");
const QString limitsPath = QStringLiteral("/cardLimits/4000123456789012/limits/");
const QString dayType = QStringLiteral("DEBIT_DAY_LIMIT");
const QString monthType = QStringLiteral("DEBIT_MONTH_LIMIT");
// Expected colours: pink for money spent and for zero, and green for money in and for the top-up
// button.
const QColor pink(0xff, 0x3a, 0x79);
const QColor green(0x14, 0xd2, 0xa4);

// Builds a chip named Браслет with balance 1520.5, optionally blocked at blockedTime, and decodes
// it as the CardItem the screen takes.
CardItem makeChip(const std::optional<QString> &blockedTime = std::nullopt)
{
    return *decodeRecord<CardItem>(chip(chipId, "Браслет", "1520.5", blockedTime));
}

// Expected day boundaries, month ranges and shown dates are all in this zone. For example, 22:30
// UTC on 31 March is already 1 April here.
QDateTime moscow(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Moscow"));
}

// The overview of one chip on a window, its backend scripted; the rows' cells are made at
// once, as a shown list makes them, so every answer refills them in place.
struct Overview {
    FakeBackend b;
    // Initialised from b.config, so it must stay declared after b, because members are built in
    // declaration order.
    TestContext t{b.config};
    std::unique_ptr<ShownScreen> s;
    CardInfoViewController *screen = nullptr;

    // The account id is stored before any screen exists, and the tests expect it as clientSpaceId
    // in every request query.
    Overview() { t->store().setString(Keys::UserAccountId, QStringLiteral("77")); }

    // Delays are in milliseconds and let a test choose the order in which the three answers
    // arrive. Tests call this before show, so the first loads meet these replies.
    void answer(const QByteArray &limits, const QByteArray &deposites, const QByteArray &operations, int limitsDelay = 0,
                int depositesDelay = 0, int operationsDelay = 0)
    {
        b.server.on("GET", limitsPath, ScriptedReply::json(limits).withDelay(limitsDelay));
        b.server.on("GET", "/autoDeposits", ScriptedReply::json(deposites).withDelay(depositesDelay));
        b.server.on("GET", "/operations", ScriptedReply::json(operations).withDelay(operationsDelay));
    }
    // The card is assigned before ShownScreen wraps the controller, so it is in place when the
    // screen appears.
    void show(const CardItem &card = makeChip())
    {
        screen = new CardInfoViewController(*t);
        screen->card = card;
        s = std::make_unique<ShownScreen>(t, screen);
        for (int row = 0; row < CardInfoViewController::RowCount; ++row)
            screen->tableView->cellForRow(row);
    }
    // Row indexes follow the order checked in header: 0 card, 1 spendings, 2 automatic top-up, 3
    // last operation, 4 top-up button.
    SpendingsViewCell *spendings() { return screen->tableView->cellAt<SpendingsViewCell>(1); }
    AutoPayViewCell *autoPay() { return screen->tableView->cellAt<AutoPayViewCell>(2); }
    LastTrViewCell *last() { return screen->tableView->cellAt<LastTrViewCell>(3); }
    // Sums recorded GETs over the three endpoints. Waiting for 3 is how tests wait for one load of
    // each.
    int answered() const
    {
        return int(b.requests("GET", limitsPath).size() + b.requests("GET", "/autoDeposits").size()
                   + b.requests("GET", "/operations").size());
    }
};

} // namespace

class TestCardInfo : public QObject {
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void spendings_data();
    void spendings();
    void limitsAndBars_data();
    void limitsAndBars();
    void activeRule_data();
    void activeRule();
    void answersInAnyOrder_data();
    void answersInAnyOrder();
    void twoLoadsDoNotAddUp();
    void monthRange_data();
    void monthRange();
    void failuresOnlyReport();
    void titleFollowsTheStoredName();
    void rowsOpenTheirScreens_data();
    void rowsOpenTheirScreens();
};

// A blocked time selects the blocked image. An empty string counts as not blocked, the same as no
// value at all.
void TestCardInfo::header_data()
{
    QTest::addColumn<std::optional<QString>>("blockedTime");
    QTest::addColumn<QString>("image");
    QTest::newRow("working") << std::optional<QString>() << "nfcCheap";
    QTest::newRow("blocked") << std::optional<QString>(QStringLiteral("2019-03-01T10:00:00.000+03:00")) << "cardBlock";
    QTest::newRow("empty block time") << std::optional<QString>(QString()) << "nfcCheap";
}

void TestCardInfo::header()
{
    QFETCH(std::optional<QString>, blockedTime);
    QFETCH(QString, image);
    Overview o;
    o.answer("[]", "[]", "[]");
    o.show(makeChip(blockedTime));
    auto *header = o.screen->tableView->cellAt<CardInfoViewCell>(0);
    QCOMPARE(header->reuseIdentifier(), QStringLiteral("cellCard"));
    // The balance keeps the record's raw text 1520.5. Row amounts, by contrast, are formatted with
    // two decimals and a comma.
    QCOMPARE(header->lblBalance->text(), QStringLiteral("1520.5 ₽"));
    QCOMPARE(header->lblNumber->text(), QStringLiteral("Номер: 4000  1234  5678  9012"));
    QCOMPARE(header->lblDate->text(), QStringLiteral("Действителен до: 03/21"));
    QCOMPARE(header->imageNfcCheap->imageName(), image);
    QCOMPARE(o.screen->title(), QStringLiteral("Браслет"));
    QVERIFY(!o.screen->tableView->showsSeparators());
    // No row may show a selection highlight. The identifiers also pin the row order that the
    // Overview accessors depend on.
    QStringList ids;
    for (int row = 0; row < o.screen->tableView->numberOfRows(); ++row) {
        QVERIFY(!o.screen->tableView->cellForRow(row)->selectionHighlight());
        ids << o.screen->tableView->cellForRow(row)->reuseIdentifier();
    }
    QCOMPARE(ids, (QStringList{"cellCard", "cellSpendings", "cellAuto", "cellLastTr", "cellAddMoney"}));
    auto *top = o.screen->tableView->cellAt<ButtonViewCell>(4);
    QCOMPARE(top->btn->title(), QStringLiteral("+ Пополнить"));
    QCOMPARE(top->btn->backgroundColor(), green);
    // Before any reply arrives, the spendings row already uses blue for the today text and the
    // month bar.
    QCOMPARE(o.spendings()->labelToday->textColor(), QColor(0x15, 0x5d, 0xc6));
    QCOMPARE(o.spendings()->progressMountly->tintColor(), QColor(0x15, 0x5d, 0xc6));
}

// Now is fixed at 12:00 on 15 March 2019, Moscow time. Today sums the spent amounts whose time
// text starts with today's date, month sums every spent amount, and money in or zero adds nothing.
// For example, the second row gives today 250 and month 100 + 250 = 350, and the latest record,
// Кафе at 09:00, is the last operation.
void TestCardInfo::spendings_data()
{
    QTest::addColumn<QList<QByteArray>>("operations");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<QString>("lastValue");
    QTest::addColumn<QColor>("lastColor");
    QTest::addColumn<QString>("lastDate");

    // With no operations the last-operation labels stay empty. An invalid QColor tells the test
    // not to check the colour.
    QTest::newRow("no operations") << QList<QByteArray>{} << "0,00 ₽" << "0,00 ₽" << "" << "" << QColor() << "";
    QTest::newRow("today, earlier, a top-up")
        << QList<QByteArray>{operation("2019-03-02T10:00:00.000+03:00", "-100", "Метро"),
                             operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе"),
                             operation("2019-03-14T10:00:00.000+03:00", "500", "Пополнение")}
        << "250,00 ₽" << "350,00 ₽" << "Кафе" << "-250,00 ₽" << pink << "15.03.2019 09:00";
    // 22:30 UTC on 14 March is 01:30 on 15 March in Moscow, yet its text starts with 2019-03-14.
    // 00:10 at +05:00 on 15 March is still 14 March in Moscow. Only the second counts as today
    // (60). Такси is the later instant, so it is the last operation, shown in Moscow time.
    QTest::newRow("today is a text prefix, not a local day")
        << QList<QByteArray>{operation("2019-03-14T22:30:00.000+00:00", "-40", "Такси"),
                             operation("2019-03-15T00:10:00.000+05:00", "-60", "Поезд")}
        << "60,00 ₽" << "100,00 ₽" << "Такси" << "-40,00 ₽" << pink << "15.03.2019 01:30";
    QTest::newRow("equal times keep the first")
        << QList<QByteArray>{operation("2019-03-10T10:00:00.000+03:00", "-1", "Первая"),
                             operation("2019-03-10T10:00:00.000+03:00", "-2", "Вторая")}
        << "0,00 ₽" << "3,00 ₽" << "Первая" << "-1,00 ₽" << pink << "10.03.2019 10:00";
    // The record without milliseconds is the later one but is not taken as last. Both still count
    // toward today (7) and month (5 + 7 = 12).
    QTest::newRow("a time without milliseconds never wins")
        << QList<QByteArray>{operation("2019-03-10T10:00:00.000+03:00", "-5", "С миллисекундами"),
                             operation("2019-03-15T10:00:00+03:00", "-7", "Без миллисекунд")}
        << "7,00 ₽" << "12,00 ₽" << "С миллисекундами" << "-5,00 ₽" << pink << "10.03.2019 10:00";
    // When it comes first, the record without milliseconds stays the last operation even though a
    // readable record follows.
    QTest::newRow("nor loses when met first")
        << QList<QByteArray>{operation("2019-03-15T10:00:00+03:00", "-7", "Без миллисекунд"),
                             operation("2019-03-10T10:00:00.000+03:00", "-5", "С миллисекундами")}
        << "7,00 ₽" << "12,00 ₽" << "Без миллисекунд" << "-7,00 ₽" << pink << "15.03.2019 10:00";
    // A time that cannot be read still adds to the month and never matches today. It is shown as
    // its raw text.
    QTest::newRow("an unreadable time still counts")
        << QList<QByteArray>{operation("15.03.2019", "-9", "Странная")} << "0,00 ₽" << "9,00 ₽" << "Странная"
        << "-9,00 ₽" << pink << "15.03.2019";
    QTest::newRow("money in has a plus and green")
        << QList<QByteArray>{operation("2019-03-15T11:00:00.000+03:00", "1520.5", "Пополнение")} << "0,00 ₽"
        << "0,00 ₽" << "Пополнение" << "+1520,50 ₽" << green << "15.03.2019 11:00";
    QTest::newRow("zero is neither spent nor green")
        << QList<QByteArray>{operation("2019-03-15T08:00:00.000+03:00", "0", "Проверка")} << "0,00 ₽" << "0,00 ₽"
        << "Проверка" << "0,00 ₽" << pink << "15.03.2019 08:00";
    // -0.125 rounds half to even to 0.12 in every shown amount.
    QTest::newRow("half to even")
        << QList<QByteArray>{operation("2019-03-15T08:00:00.000+03:00", "-0.125", "Спички")} << "0,12 ₽" << "0,12 ₽"
        << "Спички" << "-0,12 ₽" << pink << "15.03.2019 08:00";
}

void TestCardInfo::spendings()
{
    QFETCH(QList<QByteArray>, operations);
    QFETCH(QString, today);
    QFETCH(QString, month);
    QFETCH(QString, lastText);
    QFETCH(QString, lastValue);
    QFETCH(QColor, lastColor);
    QFETCH(QString, lastDate);
    Overview o;
    o.t.clock->setNow(moscow(2019, 3, 15, 12, 0));
    o.answer("[]", "[]", list(operations));
    o.show();
    // Before the operations answer arrives, today shows the placeholder. Waiting on the month
    // label therefore waits for that answer.
    QCOMPARE(o.spendings()->labelToday->text(), QStringLiteral("-"));
    QTRY_COMPARE(o.spendings()->labelMountly->text(), month);
    QCOMPARE(o.spendings()->labelToday->text(), today);
    // spendingMonth keeps exactly the text the month label shows.
    QCOMPARE(o.screen->spendingMonth, month);
    QCOMPARE(o.last()->labelLastOper->text(), lastText);
    QCOMPARE(o.last()->labelValLastOper->text(), lastValue);
    if (lastColor.isValid())
        QCOMPARE(o.last()->labelValLastOper->textColor(), lastColor);
    QCOMPARE(o.last()->labelDateLastOper->text(), lastDate);
}

void TestCardInfo::limitsAndBars_data()
{
    QTest::addColumn<QList<QByteArray>>("limits");
    QTest::addColumn<QString>("dayText");
    QTest::addColumn<double>("dayBar");
    QTest::addColumn<QString>("monthText");
    QTest::addColumn<double>("monthBar");
    // Spent: 250 today, 350 this month.
    QTest::newRow("a day limit") << QList<QByteArray>{limit(chipId, dayType, "1000")} << "1000,00 ₽" << 0.25 << "-" << 0.0;
    // 250 spent against a limit of 200 would give 1.25, so the bar is capped at 1.
    QTest::newRow("past the limit is a full bar") << QList<QByteArray>{limit(chipId, dayType, "200")} << "200,00 ₽" << 1.0
                                                  << "-" << 0.0;
    // A missing or zero amount means no limit: the placeholder text and an empty bar.
    QTest::newRow("no amount") << QList<QByteArray>{limit(chipId, dayType, std::nullopt)} << "-" << 0.0 << "-" << 0.0;
    QTest::newRow("amount 0") << QList<QByteArray>{limit(chipId, dayType, "0")} << "-" << 0.0 << "-" << 0.0;
    // Only the day and month types are read: 250 / 1000 = 0.25 and 350 / 700 = 0.5.
    QTest::newRow("both, another type ignored")
        << QList<QByteArray>{limit(chipId, dayType, "1000"), limit(chipId, "CREDIT_LIMIT", "5"),
                             limit(chipId, monthType, "700")}
        << "1000,00 ₽" << 0.25 << "700,00 ₽" << 0.5;
    // Records apply in order, so the later 500 wins and the bar is 250 / 500 = 0.5.
    QTest::newRow("a later record overrides")
        << QList<QByteArray>{limit(chipId, dayType, "1000"), limit(chipId, dayType, "500")} << "500,00 ₽" << 0.5 << "-"
        << 0.0;
    QTest::newRow("a later empty record removes")
        << QList<QByteArray>{limit(chipId, monthType, "1000"), limit(chipId, monthType, std::nullopt)} << "-" << 0.0
        << "-" << 0.0;
}

void TestCardInfo::limitsAndBars()
{
    QFETCH(QList<QByteArray>, limits);
    QFETCH(QString, dayText);
    QFETCH(double, dayBar);
    QFETCH(QString, monthText);
    QFETCH(double, monthBar);
    Overview o;
    o.t.clock->setNow(moscow(2019, 3, 15, 12, 0));
    o.answer(list(limits), "[]",
             list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе"),
                   operation("2019-03-02T10:00:00.000+03:00", "-100", "Метро")}));
    o.show();
    // limitsArray keeps every received record, including ignored and overridden ones, so its size
    // matches the answer. Waiting on it and on spendingMonth ensures both answers were applied
    // before the bars are read.
    QTRY_COMPARE(o.screen->limitsArray.size(), limits.size());
    QTRY_COMPARE(o.screen->spendingMonth, QStringLiteral("350,00 ₽"));
    SpendingsViewCell *cell = o.spendings();
    QCOMPARE(cell->labelTodayLimit->text(), dayText);
    QCOMPARE(cell->labelMountlyLimit->text(), monthText);
    QCOMPARE(cell->progressToday->progress(), dayBar);
    QCOMPARE(cell->progressMountly->progress(), monthBar);
}

// The third deposite argument is shown as the threshold and the fourth as the amount. With several
// active rules the last one is shown, for example 300,00 and 200,50.
void TestCardInfo::activeRule_data()
{
    QTest::addColumn<QList<QByteArray>>("rules");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("threshold");
    QTest::newRow("none") << QList<QByteArray>{} << "-" << "-";
    QTest::newRow("the last active one") << QList<QByteArray>{deposite("a", "t", "100", "500", true),
                                                              deposite("b", "t", "200.5", "300", true)}
                                         << "300,00 ₽" << "200,50 ₽";
    QTest::newRow("inactive ones are not shown")
        << QList<QByteArray>{deposite("a", "t", "100", "500", true), deposite("b", "t", "200", "300", false)}
        << "500,00 ₽" << "100,00 ₽";
    // Rules that are switched off are skipped, so only inactive ones leave both labels at the
    // placeholder.
    QTest::newRow("only inactive") << QList<QByteArray>{deposite("b", "t", "200", "300", false)} << "-" << "-";
}

void TestCardInfo::activeRule()
{
    QFETCH(QList<QByteArray>, rules);
    QFETCH(QString, amount);
    QFETCH(QString, threshold);
    Overview o;
    o.answer("[]", list(rules), "[]");
    o.show();
    QTRY_COMPARE(o.b.requests("GET", "/autoDeposits").size(), 1);
    QTRY_COMPARE(o.screen->depositesArray.size(), rules.size());
    QTRY_COMPARE(o.autoPay()->labelPaynmentValue->text(), amount);
    QCOMPARE(o.autoPay()->labelLimit->text(), threshold);
    // The rules request must name the card and the account that Overview stored.
    const RecordedRequest request = o.b.requests("GET", "/autoDeposits").first();
    QCOMPARE(request.query().queryItemValue("cardId"), chipId);
    QCOMPARE(request.query().queryItemValue("clientSpaceId"), QStringLiteral("77"));

    // Switched off elsewhere: back on the overview the row no longer shows it.
    o.b.server.on("GET", "/autoDeposits", ScriptedReply::json("[]"));
    // Reappearing reloads the rules, this time from the newly scripted empty reply.
    o.s->nav->pushViewController(new ViewController(*o.t), false);
    o.s->nav->popViewController(false);
    QTRY_COMPARE(o.autoPay()->labelPaynmentValue->text(), QStringLiteral("-"));
    QCOMPARE(o.autoPay()->labelLimit->text(), QStringLiteral("-"));
}

// Per-endpoint delays in milliseconds, 250 apart, so a different endpoint answers first in each
// row.
void TestCardInfo::answersInAnyOrder_data()
{
    QTest::addColumn<int>("limitsDelay");
    QTest::addColumn<int>("rulesDelay");
    QTest::addColumn<int>("operationsDelay");
    QTest::newRow("limits, rules, operations") << 0 << 250 << 500;
    QTest::newRow("operations, rules, limits") << 500 << 250 << 0;
    QTest::newRow("rules, operations, limits") << 500 << 0 << 250;
}

void TestCardInfo::answersInAnyOrder()
{
    QFETCH(int, limitsDelay);
    QFETCH(int, rulesDelay);
    QFETCH(int, operationsDelay);
    Overview o;
    o.t.clock->setNow(moscow(2019, 3, 15, 12, 0));
    o.answer(list({limit(chipId, dayType, "1000")}), list({deposite("a", "t", "100", "500", true)}),
             list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе")}), limitsDelay, rulesDelay,
             operationsDelay);
    o.show();
    // Each answer fills its own row while the others still show what they showed.
    QTRY_VERIFY(o.spendings()->labelTodayLimit->text() != "-" || o.autoPay()->labelLimit->text() != "-"
                || o.spendings()->labelToday->text() != "-");
    // The bools add up to the number of rows that have left the placeholder. Exactly one means
    // each row filled on its own answer without waiting for the others.
    const int shownFirst = (o.spendings()->labelTodayLimit->text() != "-") + (o.autoPay()->labelLimit->text() != "-")
        + (o.spendings()->labelToday->text() != "-");
    QCOMPARE(shownFirst, 1);

    QTRY_COMPARE(o.spendings()->labelToday->text(), QStringLiteral("250,00 ₽"));
    QTRY_COMPARE(o.spendings()->labelTodayLimit->text(), QStringLiteral("1000,00 ₽"));
    QTRY_COMPARE(o.autoPay()->labelPaynmentValue->text(), QStringLiteral("500,00 ₽"));
    // The day bar needs both the limit and the operations, giving 250 / 1000 = 0.25 whichever
    // answered last.
    QCOMPARE(o.spendings()->progressToday->progress(), 0.25);
    QCOMPARE(o.last()->labelLastOper->text(), QStringLiteral("Кафе"));
}

// The operations reply is delayed 200 ms, so reappearing starts a second load before the first
// answer arrives. The two answers must replace each other rather than add up.
void TestCardInfo::twoLoadsDoNotAddUp()
{
    Overview o;
    o.t.clock->setNow(moscow(2019, 3, 15, 12, 0));
    o.answer("[]", "[]", list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе")}), 0, 0, 200);
    o.show();
    // Back on the overview before the first answers came: a second load.
    o.s->nav->pushViewController(new ViewController(*o.t), false);
    o.s->nav->popViewController(false);
    QTRY_COMPARE(o.b.requests("GET", "/operations").size(), 2);
    QTRY_COMPARE(o.spendings()->labelToday->text(), QStringLiteral("250,00 ₽"));
    // Let the second answer in too.
    QTest::qWait(400);
    QCOMPARE(o.spendings()->labelToday->text(), QStringLiteral("250,00 ₽"));
    // After both answers, totalMonthAmount is 250, not 500.
    QCOMPARE(o.screen->totalMonthAmount, 250.0f);
}

// start and end are the first and last day of the current month in Moscow, sent as yyyy-MM-dd.
// 2020 is a leap year, so that February ends on the 29th.
void TestCardInfo::monthRange_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("15 March") << moscow(2019, 3, 15, 12, 0) << "2019-03-01" << "2019-03-31";
    QTest::newRow("the last day of a month") << moscow(2019, 3, 31, 23, 30) << "2019-03-01" << "2019-03-31";
    QTest::newRow("a leap February") << moscow(2020, 2, 29, 10, 0) << "2020-02-01" << "2020-02-29";
    // 22:30 UTC on 31 March is 01:30 on 1 April in Moscow, so the April range is requested.
    QTest::newRow("UTC still in March, Moscow in April")
        << QDateTime(QDate(2019, 3, 31), QTime(22, 30), Qt::UTC) << "2019-04-01" << "2019-04-30";
}

void TestCardInfo::monthRange()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Overview o;
    o.t.clock->setNow(now);
    o.answer("[]", "[]", "[]");
    o.show();
    // Waiting for all three loads ensures the operations request is recorded before its query is
    // read.
    QTRY_COMPARE(o.answered(), 3);
    const QUrlQuery query = o.b.requests("GET", "/operations").first().query();
    QCOMPARE(query.queryItemValue("startDate"), start);
    QCOMPARE(query.queryItemValue("endDate"), end);
    QCOMPARE(query.queryItemValue("cardId"), chipId);
    QCOMPARE(query.queryItemValue("clientSpaceId"), QStringLiteral("77"));
    QCOMPARE(query.queryItemValue("%24limit"), QStringLiteral("999"));
}

// Each endpoint answers with an error body. Each failure only logs an error event prefixed by its
// call name: the screen does not navigate and the rows keep their placeholders.
void TestCardInfo::failuresOnlyReport()
{
    Overview o;
    const ScriptedReply refused = ScriptedReply::json(R"({"errorType":500,"errorMessage":"Сбой"})");
    o.b.server.on("GET", limitsPath, refused);
    o.b.server.on("GET", "/autoDeposits", refused);
    o.b.server.on("GET", "/operations", refused);
    o.show();
    QTRY_COMPARE(o.b.events("error").size(), 3);
    QStringList events = o.b.events("error");
    // Sorted because the three failures may be logged in any order.
    events.sort();
    QCOMPARE(events, (QStringList{"getAutoDeposites: Сбой", "getCardLimits: Сбой", "getOperations: Сбой"}));
    QCOMPARE(o.s->top(), o.screen);
    QCOMPARE(o.spendings()->labelToday->text(), QStringLiteral("-"));
    QCOMPARE(o.spendings()->labelMountly->text(), QStringLiteral("-"));
    QCOMPARE(o.autoPay()->labelLimit->text(), QStringLiteral("-"));
    // The last-operation label stays empty rather than showing a placeholder.
    QCOMPARE(o.last()->labelLastOper->text(), QString());
}

// The title starts as the card's own name. After setCardName stores another name, reappearing
// shows the stored one.
void TestCardInfo::titleFollowsTheStoredName()
{
    Overview o;
    o.answer("[]", "[]", "[]");
    o.show();
    QCOMPARE(o.screen->title(), QStringLiteral("Браслет"));
    setCardName(o.t->store(), chipId, QStringLiteral("Детский"));
    o.s->nav->pushViewController(new ViewController(*o.t), false);
    o.s->nav->popViewController(false);
    QCOMPARE(o.screen->title(), QStringLiteral("Детский"));
}

// Row -1 stands for the settings button. Rows 0 to 2 and the button open the chip settings screen,
// matched by title. The others are matched by an object name carrying the chip number, and the
// top-up row logs no click event.
void TestCardInfo::rowsOpenTheirScreens_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("opened");
    QTest::newRow("header") << 0 << "card info open status" << "Настройки NFC-чипа";
    QTest::newRow("spendings") << 1 << "card info open limits" << "Настройки NFC-чипа";
    QTest::newRow("automatic top-up") << 2 << "card info open autoRefill" << "Настройки NFC-чипа";
    QTest::newRow("latest operation") << 3 << "card info open operations" << "operations:4000123456789012";
    QTest::newRow("top-up") << 4 << "" << "addBalance:4000123456789012";
    QTest::newRow("the settings button") << -1 << "card info open status" << "Настройки NFC-чипа";
}

void TestCardInfo::rowsOpenTheirScreens()
{
    QFETCH(int, row);
    QFETCH(QString, event);
    QFETCH(QString, opened);
    Overview o;
    o.answer("[]", "[]", "[]");
    o.show();
    if (row < 0)
        QVERIFY(o.screen->btnSettings->tap());
    else
        QVERIFY(o.screen->tableView->selectRow(row));
    ViewController *top = o.s->top();
    QVERIFY(top != o.screen);
    // A pushed screen is identified by its objectName when one is set, otherwise by its title.
    QCOMPARE(top->objectName().isEmpty() ? top->title() : top->objectName(), opened);
    if (!event.isEmpty()) {
        QTRY_COMPARE(o.b.events("btn click"), QStringList{event});
        return;
    }
    // No event of its own: a marker sent afterwards is all the log server gets.
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    // Exactly the marker and nothing else, so the top-up tap logged no click event of its own.
    // This relies on events arriving in the order they were sent.
    QCOMPARE(o.b.events("btn click"), QStringList{"marker"});
}

QTEST_MAIN(TestCardInfo)
#include "tst_cardinfo.moc"
