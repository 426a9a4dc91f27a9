/*
 * Tests the operations history screen against a scripted fake backend and a clock fixed at noon on
 * one day in Moscow. The checks cover what the first load asks for, and how rows show amounts,
 * colours and dates. They also cover how the income and expense kinds narrow the rows, how a
 * failure or a late answer is handled, and how the filter form reflects, edits, resets and cancels
 * the applied filter. History owns the backend, the context and the shown screen. Each test
 * scripts its replies before calling show(), because the screen asks for operations as soon as it
 * appears.
 */
#include "ChipJson.h"
#include "FakeBackend.h"
#include "FilterViewController.h"
#include "Operation2ViewCell.h"
#include "OperationsViewController.h"
#include "RecordDecoding.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"

#include <QTest>

using namespace ChipJson;

// Lets addColumn and QFETCH carry the filter kind as a data-driven column.
Q_DECLARE_METATYPE(OperationsFilter)

namespace {

// Used both for the card the screen is built with and as the expected cardId of every request.
const QString chipId = QStringLiteral("4000123456789012");
// The colour expected for spent money and for zero; green marks received money only.
const QColor pink(0xff, 0x3a, 0x79);
const QColor green(0x14, 0xd2, 0xa4);

// 0, +100 and -50, in the backend's order.
const QByteArray threeKinds = list({operation("2019-03-14T10:00:00.000+03:00", "0", "Проверка"),
                                    operation("2019-03-13T10:00:00.000+03:00", "100", "Пополнение"),
                                    operation("2019-03-12T10:00:00.000+03:00", "-50", "Кафе")});

// The history of one chip on a window, on 15 March 2019 in Moscow.
struct History {
    // Declared before t because members are built in declaration order and t is constructed from
    // this backend's config.
    FakeBackend b;
    TestContext t{b.config};
    // Stays empty until show(), so places(), openFilter() and every use of screen need show()
    // called first.
    std::unique_ptr<ShownScreen> s;
    OperationsViewController *screen = nullptr;

    History()
    {
        t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
        // Every date the screen derives comes from this fixed moment, so the expected strings stay
        // the same on any run day. Examples are the default window and this month's first and last
        // days.
        t.clock->setNow(QDateTime(QDate(2019, 3, 15), QTime(12, 0), QTimeZone("Europe/Moscow")));
    }
    void show()
    {
        // The card comes from backend-shaped JSON and is dereferenced unchecked, so chip() must
        // produce a record that decodes.
        const CardItem card = *decodeRecord<CardItem>(chip(chipId, "Браслет", "10"));
        screen = new OperationsViewController(*t, card);
        s = std::make_unique<ShownScreen>(t, screen);
    }
    // Reads the place label of each visible row, top to bottom, which lets tests compare order and
    // filtering at once.
    QStringList places()
    {
        QStringList out;
        for (int row = 0; row < screen->tableView->numberOfRows(); ++row)
            out << screen->tableView->cellAt<Operation2ViewCell>(row)->lblOperationPlace->text();
        return out;
    }
    QUrlQuery lastQuery() const
    {
        const QList<RecordedRequest> asked = b.requests("GET", "/operations");
        // An empty query when nothing was asked yet, so a comparison fails on its value instead of
        // reading past an empty list.
        return asked.isEmpty() ? QUrlQuery() : asked.last().query();
    }
    FilterViewController *openFilter()
    {
        // Null when the button refuses the tap or when what is presented is not a filter form.
        if (!screen->btnFilter->tap())
            return nullptr;
        return qobject_cast<FilterViewController *>(screen->presentedViewController());
    }
};

} // namespace

class TestOperations : public QObject {
    Q_OBJECT
private slots:
    void firstLoadAsksForTheLastMonth();
    void rows_data();
    void rows();
    void filterKinds_data();
    void filterKinds();
    void failureShowsTheReasonAndKeepsTheFilter();
    void olderAnswerIsDropped();
    void emptyDatesMeanThisMonth();
    void formShowsWhatIsApplied_data();
    void formShowsWhatIsApplied();
    void oneKindAlwaysStaysSelected();
    void pickedDatesGoToTheBackend();
    void resetThenConfirmAsksForThisMonth();
    void cancelAppliesNothing();
};

void TestOperations::firstLoadAsksForTheLastMonth()
{
    History h;
    // The 100 ms delay keeps the screen in Loading long enough for the checks below to see the
    // spinner with the table and error label hidden.
    h.b.server.on("GET", "/operations", ScriptedReply::json(threeKinds).withDelay(100));
    h.show();
    QCOMPARE(h.screen->title(), QStringLiteral("История транзакций"));
    QCOMPARE(h.screen->rightBarButtonItem(), h.screen->btnFilter);
    QCOMPARE(h.screen->btnFilter->imageName(), QStringLiteral("filter"));
    // The default window runs from 31 days before the clock's day to 2 days after it, and these
    // same strings must reach the backend below.
    QCOMPARE(h.screen->startDate, QStringLiteral("2019-02-12"));
    QCOMPARE(h.screen->finishDate, QStringLiteral("2019-03-17"));
    QCOMPARE(h.screen->phase(), OperationsViewController::Phase::Loading);
    QVERIFY(!h.screen->loading->isHidden());
    QVERIFY(h.screen->tableView->isHidden());
    QVERIFY(h.screen->lblError->isHidden());
    // Waits out the delayed reply; only then do the rows appear, in the order the backend sent
    // them.
    QTRY_COMPARE(h.screen->phase(), OperationsViewController::Phase::List);
    QVERIFY(h.screen->loading->isHidden());
    QCOMPARE(h.places(), (QStringList{"Проверка", "Пополнение", "Кафе"}));
    const QUrlQuery query = h.lastQuery();
    QCOMPARE(query.queryItemValue("cardId"), chipId);
    QCOMPARE(query.queryItemValue("clientSpaceId"), QStringLiteral("77"));
    QCOMPARE(query.queryItemValue("startDate"), QStringLiteral("2019-02-12"));
    QCOMPARE(query.queryItemValue("endDate"), QStringLiteral("2019-03-17"));
    // Appearing again does not load again; a tap on a row does nothing.
    h.s->nav->pushViewController(new ViewController(*h.t), false);
    h.s->nav->popViewController(false);
    // A selected row must not push or present anything, so the screen stays on top afterwards.
    QVERIFY(h.screen->tableView->selectRow(0));
    QCOMPARE(h.s->top(), h.screen);
    // Only the first load reached the backend, so neither the reappearance nor the row tap started
    // a request.
    QCOMPARE(h.b.requests("GET", "/operations").size(), 1);
}

void TestOperations::rows_data()
{
    QTest::addColumn<QByteArray>("operationJson");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("date");
    // 1520.5 is shown with a plus sign, a comma and two decimals, and the row is green.
    QTest::newRow("money in") << operation("2019-03-01T10:05:00.000+03:00", "1520.5", "Пополнение") << "+1520,50 ₽"
                              << green << "01.03.2019 10:05";
    // A time without milliseconds parses as well, and a negative amount keeps its own minus sign.
    QTest::newRow("money out") << operation("2019-03-01T10:05:00+03:00", "-30", "Пополнение") << "-30,00 ₽" << pink
                               << "01.03.2019 10:05";
    // A bare date shows midnight. A zero amount gets no sign and takes the pink colour, not the
    // green.
    QTest::newRow("nothing moved") << operation("2019-03-01", "0", "Пополнение") << "0,00 ₽" << pink
                                   << "01.03.2019 00:00";
    // When the time cannot be read, the text is shown exactly as the backend sent it, without
    // failing the row.
    QTest::newRow("an unreadable time as sent") << operation("вчера", "-1", "Пополнение") << "-1,00 ₽" << pink
                                                << "вчера";
}

void TestOperations::rows()
{
    QFETCH(QByteArray, operationJson);
    QFETCH(QString, value);
    QFETCH(QColor, color);
    QFETCH(QString, date);
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json(list({operationJson})));
    h.show();
    // The load is asynchronous, so the test waits for the row before reading its labels.
    QTRY_COMPARE(h.screen->tableView->numberOfRows(), 1);
    auto *row = h.screen->tableView->cellAt<Operation2ViewCell>(0);
    QCOMPARE(row->reuseIdentifier(), QStringLiteral("cellOperation"));
    QVERIFY(!row->selectionHighlight());
    QCOMPARE(row->lblOperationPlace->text(), QStringLiteral("Пополнение"));
    QCOMPARE(row->lblOperationVal->text(), value);
    QCOMPARE(row->lblOperationVal->textColor(), color);
    QCOMPARE(row->lblOperationDate->text(), date);
}

void TestOperations::filterKinds_data()
{
    QTest::addColumn<OperationsFilter>("kind");
    QTest::addColumn<QStringList>("places");
    // The zero amount appears under both kinds, which is why each filtered list keeps the first
    // row.
    QTest::newRow("all") << OperationsFilter::none << QStringList{"Проверка", "Пополнение", "Кафе"};
    QTest::newRow("money in: 0 and +100") << OperationsFilter::income << QStringList{"Проверка", "Пополнение"};
    QTest::newRow("money out: 0 and -50") << OperationsFilter::expenses << QStringList{"Проверка", "Кафе"};
}

void TestOperations::filterKinds()
{
    QFETCH(OperationsFilter, kind);
    QFETCH(QStringList, places);
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json(threeKinds));
    h.show();
    QTRY_COMPARE(h.screen->tableView->numberOfRows(), 3);
    // Applying a filter asks the backend again with the given dates instead of narrowing the rows
    // already shown.
    h.screen->applyFilter(kind, QStringLiteral("2019-03-01"), QStringLiteral("2019-03-10"));
    // Before the reply arrives, the screen is already Loading with an empty table, so stale rows
    // never mix with the new ones.
    QCOMPARE(h.screen->phase(), OperationsViewController::Phase::Loading);
    QCOMPARE(h.screen->tableView->numberOfRows(), 0);
    QTRY_COMPARE(h.screen->phase(), OperationsViewController::Phase::List);
    QCOMPARE(h.places(), places);
    QCOMPARE(h.lastQuery().queryItemValue("startDate"), QStringLiteral("2019-03-01"));
    QCOMPARE(h.lastQuery().queryItemValue("endDate"), QStringLiteral("2019-03-10"));
}

void TestOperations::failureShowsTheReasonAndKeepsTheFilter()
{
    History h;
    // The queued reply answers the first load, so three rows appear; the filtered request then
    // gets the scripted error.
    h.b.server.enqueue("GET", "/operations", ScriptedReply::json(threeKinds));
    h.b.server.on("GET", "/operations", ScriptedReply::json(R"({"errorType":500,"errorMessage":"Нет связи"})"));
    h.show();
    QTRY_COMPARE(h.screen->tableView->numberOfRows(), 3);
    h.screen->applyFilter(OperationsFilter::income, QStringLiteral("2019-03-01"), QStringLiteral("2019-03-10"));
    QTRY_COMPARE(h.screen->phase(), OperationsViewController::Phase::Error);
    QVERIFY(!h.screen->lblError->isHidden());
    QCOMPARE(h.screen->lblError->text(), QStringLiteral("Нет связи"));
    QVERIFY(h.screen->tableView->isHidden());
    QVERIFY(h.screen->loading->isHidden());
    // The failure keeps the requested kind and start date applied instead of rolling back to the
    // earlier filter.
    QCOMPARE(h.screen->filterType, OperationsFilter::income);
    QCOMPARE(h.screen->startDate, QStringLiteral("2019-03-01"));
    // The usage log gets the request's name, a colon and the server's message.
    QTRY_COMPARE(h.b.events("error"), QStringList{"getOperations: Нет связи"});
}

void TestOperations::olderAnswerIsDropped()
{
    History h;
    // The first load's reply is held for 400 ms, so the filtered request, answered at once,
    // finishes first.
    h.b.server.enqueue("GET", "/operations", ScriptedReply::json(threeKinds).withDelay(400));
    h.b.server.enqueue("GET", "/operations",
                       ScriptedReply::json(list({operation("2019-03-02T10:00:00.000+03:00", "-7", "Позже")})));
    h.show();
    QTRY_COMPARE(h.b.requests("GET", "/operations").size(), 1);
    h.screen->applyFilter(OperationsFilter::none, QStringLiteral("2019-03-01"), QStringLiteral("2019-03-05"));
    QTRY_COMPARE(h.screen->phase(), OperationsViewController::Phase::List);
    // Only the newer request's rows are shown, although its reply was the second one queued.
    QCOMPARE(h.places(), QStringList{"Позже"});
    // The first load's answer still comes, and changes nothing.
    QTest::qWait(600);
    // The 600 ms wait outlasts the 400 ms delay, so the late reply has surely arrived by now.
    QCOMPARE(h.places(), QStringList{"Позже"});
    QCOMPARE(h.screen->phase(), OperationsViewController::Phase::List);
}

void TestOperations::emptyDatesMeanThisMonth()
{
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json("[]"));
    h.show();
    QTRY_COMPARE(h.b.requests("GET", "/operations").size(), 1);
    // An empty start and a missing finish both fall back to the first and last day of the clock's
    // month.
    h.screen->applyFilter(OperationsFilter::expenses, QString(), std::nullopt);
    QTRY_COMPARE(h.b.requests("GET", "/operations").size(), 2);
    QCOMPARE(h.lastQuery().queryItemValue("startDate"), QStringLiteral("2019-03-01"));
    QCOMPARE(h.lastQuery().queryItemValue("endDate"), QStringLiteral("2019-03-31"));
    // The fallback dates are stored on the screen too, not only sent, so the form would show them.
    QCOMPARE(h.screen->startDate, QStringLiteral("2019-03-01"));
    QCOMPARE(h.screen->finishDate, QStringLiteral("2019-03-31"));
}

void TestOperations::formShowsWhatIsApplied_data()
{
    QTest::addColumn<OperationsFilter>("kind");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<bool>("minus");
    QTest::newRow("all") << OperationsFilter::none << true << true;
    QTest::newRow("money in") << OperationsFilter::income << true << false;
    QTest::newRow("money out") << OperationsFilter::expenses << false << true;
}

void TestOperations::formShowsWhatIsApplied()
{
    QFETCH(OperationsFilter, kind);
    QFETCH(bool, plus);
    QFETCH(bool, minus);
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json("[]"));
    h.show();
    // The form must mirror the filter applied here, whether or not the first load has finished.
    h.screen->applyFilter(kind, QStringLiteral("2019-03-02"), QStringLiteral("2019-03-09"));
    FilterViewController *form = h.openFilter();
    QVERIFY(form);
    QCOMPARE(form->title(), QStringLiteral("Транзакции"));
    QCOMPARE(form->btnPlus->isSelected(), plus);
    QCOMPARE(form->btnMinus->isSelected(), minus);
    QCOMPARE(form->startDate->text(), QStringLiteral("2019-03-02"));
    QCOMPARE(form->finishDate->text(), QStringLiteral("2019-03-09"));
    // The date fields open a picker and refuse typed text, and each picker starts on the date the
    // field shows.
    QVERIFY(form->startDate->hasDatePicker());
    QVERIFY(!form->startDate->acceptsTyping());
    QCOMPARE(form->startDate->pickerDate(), QDate(2019, 3, 2));
    QCOMPARE(form->finishDate->pickerDate(), QDate(2019, 3, 9));
    // Opening the form is logged once as a button click.
    QTRY_COMPARE(h.b.events("btn click"), QStringList{"operation filter"});
}

void TestOperations::oneKindAlwaysStaysSelected()
{
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json("[]"));
    h.show();
    FilterViewController *form = h.openFilter();
    // Both kinds start selected; switching plus off leaves minus on.
    QVERIFY(form->btnPlus->tap());
    QVERIFY(!form->btnPlus->isSelected());
    QVERIFY(form->btnMinus->isSelected());
    // Switching off the only one left switches the other one on.
    QVERIFY(form->btnMinus->tap());
    // Tapping the only selected kind turns it off and turns the other on, so the form can never
    // apply zero kinds.
    QVERIFY(form->btnPlus->isSelected());
    QVERIFY(!form->btnMinus->isSelected());
    QVERIFY(form->btnPlus->tap());
    QVERIFY(!form->btnPlus->isSelected());
    QVERIFY(form->btnMinus->isSelected());
    // Confirming with only minus on applies the expenses kind.
    QVERIFY(form->btnYes->tap());
    QCOMPARE(h.screen->filterType, OperationsFilter::expenses);
}

void TestOperations::pickedDatesGoToTheBackend()
{
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json(threeKinds));
    h.show();
    QTRY_COMPARE(h.b.requests("GET", "/operations").size(), 1);
    FilterViewController *form = h.openFilter();
    QVERIFY(form->startDate->pickDate(QDate(2019, 1, 5)));
    QVERIFY(form->finishDate->pickDate(QDate(2019, 1, 20)));
    QCOMPARE(form->startDate->text(), QStringLiteral("2019-01-05"));
    // Both kinds start selected, so tapping minus leaves income only, which keeps the zero and
    // +100 rows.
    QVERIFY(form->btnMinus->tap());
    // A guarded pointer lets the test see the form object deleted after it closes.
    QPointer<FilterViewController> gone(form);
    QVERIFY(form->btnYes->tap());
    QCOMPARE(h.screen->presentedViewController(), nullptr);
    // The form is deleted later, so the test waits for the guarded pointer to clear.
    QTRY_VERIFY(gone.isNull());
    QTRY_COMPARE(h.b.requests("GET", "/operations").size(), 2);
    QCOMPARE(h.lastQuery().queryItemValue("startDate"), QStringLiteral("2019-01-05"));
    // The picked dates reach the request in the same text form that the fields show.
    QCOMPARE(h.lastQuery().queryItemValue("endDate"), QStringLiteral("2019-01-20"));
    QTRY_COMPARE(h.screen->phase(), OperationsViewController::Phase::List);
    QCOMPARE(h.places(), (QStringList{"Проверка", "Пополнение"}));
}

void TestOperations::resetThenConfirmAsksForThisMonth()
{
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json(threeKinds));
    h.show();
    h.screen->applyFilter(OperationsFilter::income, QStringLiteral("2019-01-01"), QStringLiteral("2019-01-31"));
    FilterViewController *form = h.openFilter();
    QVERIFY(form->startDate->pickDate(QDate(2019, 1, 9)));
    // Reset selects both kinds and sets both fields to this month, overriding the filter applied
    // above and the picked date.
    QVERIFY(form->btnReset->tap());
    QVERIFY(form->btnPlus->isSelected());
    QVERIFY(form->btnMinus->isSelected());
    QCOMPARE(form->startDate->text(), QStringLiteral("2019-03-01"));
    QCOMPARE(form->finishDate->text(), QStringLiteral("2019-03-31"));
    // The pickers stay where they were.
    QCOMPARE(form->startDate->pickerDate(), QDate(2019, 1, 9));
    // Confirming after reset applies both kinds over this month.
    QVERIFY(form->btnYes->tap());
    QCOMPARE(h.screen->filterType, OperationsFilter::none);
    QTRY_COMPARE(h.lastQuery().queryItemValue("startDate"), QStringLiteral("2019-03-01"));
    QCOMPARE(h.lastQuery().queryItemValue("endDate"), QStringLiteral("2019-03-31"));
    // Three rows, because both kinds are applied and zero, +100 and -50 all pass.
    QTRY_COMPARE(h.screen->tableView->numberOfRows(), 3);
}

void TestOperations::cancelAppliesNothing()
{
    History h;
    h.b.server.on("GET", "/operations", ScriptedReply::json(threeKinds));
    h.show();
    QTRY_COMPARE(h.screen->tableView->numberOfRows(), 3);
    FilterViewController *form = h.openFilter();
    // The form is changed (plus off, another start date) and then dismissed with No.
    QVERIFY(form->btnPlus->tap());
    QVERIFY(form->startDate->pickDate(QDate(2019, 1, 9)));
    QVERIFY(form->btnNo->tap());
    QCOMPARE(h.screen->presentedViewController(), nullptr);
    // Nothing the form changed was applied: the kind is still none and the start stays at the
    // default window's first day.
    QCOMPARE(h.screen->filterType, OperationsFilter::none);
    QCOMPARE(h.screen->startDate, QStringLiteral("2019-02-12"));
    // A short wait gives a wrongly started request time to reach the backend before the request
    // count is checked.
    QTest::qWait(50);
    QCOMPARE(h.b.requests("GET", "/operations").size(), 1);
    QCOMPARE(h.screen->tableView->numberOfRows(), 3);
}

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
