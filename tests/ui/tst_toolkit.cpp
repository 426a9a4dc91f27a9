/*
 * Exercises the toolkit's table, cells, swipe actions, pager, date field, bar button and deferred
 * deletion through the sample screens, without drawing. Each test makes its own TestContext,
 * builds a sample screen on it, drives the public API and checks the results, often through the
 * table's Qt item model as a view would see it. ModelLog turns reset, insert, remove and
 * dataChanged signals into strings, so a test can compare the exact sequence a reload emits.
 * Several tests flush DeferredDelete events by hand to see when a cell or screen is actually
 * destroyed.
 */
#include "NavigationController.h"
#include "SampleScreens.h"
#include "TestContext.h"
#include "Window.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The toolkit pieces the chip screens stand on, without drawing anything: the table's
// list model, cells, swipe actions, the pager, the date field and the right bar button.
class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void tableModelPassesTheModelTester();
    void reloadRefillsRowsInPlaceAndNeverResets();
    void cellsAreMadeForTheirReuseIdentifier();
    void aChangeInsideACellTouchesNoRow();
    void selectionAndSwipeActions();
    void pagerOpensOnTheGivenTabAndSwitchesByStrip();
    void dateFieldWritesThePickedDate();
    void rightBarButtonIsAnOutlet();
    void aDiscardedScreenWaitsForItsView();
};

namespace {

// Everything a view hears from a model, in order.
struct ModelLog {
    // Each signal becomes one string carrying its first and last row; for example, three rows
    // added to an empty model are logged as "insert 0-2".
    explicit ModelLog(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { events << "reset"; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int a, int b) { events << QStringLiteral("insert %1-%2").arg(a).arg(b); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int a, int b) { events << QStringLiteral("remove %1-%2").arg(a).arg(b); });
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &a, const QModelIndex &b) {
                             events << QStringLiteral("change %1-%2").arg(a.row()).arg(b.row());
                         });
    }
    QStringList events;
};

} // namespace

void TestToolkit::tableModelPassesTheModelTester()
{
    TestContext t;
    SampleListViewController screen(*t);
    // The tester checks the model's consistency on every signal the edits below emit, and it
    // reports any violation as a QtTest failure.
    QAbstractItemModelTester tester(screen.tableView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    screen.items = {"a", "b", "c"};
    screen.tableView->reloadData();
    screen.items.removeAt(1);
    // Each change to items is followed by the matching table call, so the model hears of exactly
    // that change: row 1 removed, then row 0 inserted.
    screen.tableView->deleteRows({1});
    screen.items.insert(0, "z");
    screen.tableView->insertRows({0});
    screen.items = {"only"};
    screen.tableView->reloadData();
    // With one item the table has 2 rows, so reloading rows 0 and 1 covers both the text row and
    // the button row.
    screen.tableView->reloadRows({0, 1});
    QCOMPARE(screen.tableView->numberOfRows(), 2);
    QCOMPARE(screen.tableView->cellAt<SampleTextViewCell>(0)->lblTitle->text(), QStringLiteral("only"));
}

void TestToolkit::reloadRefillsRowsInPlaceAndNeverResets()
{
    TestContext t;
    SampleListViewController screen(*t);
    ModelLog log(screen.tableView->model());
    screen.items = {"a", "b"};
    screen.tableView->reloadData();
    // The first reload inserts all three rows, two texts and the button, as one range rather than
    // a reset.
    QCOMPARE(log.events, QStringList{"insert 0-2"});

    auto *first = screen.tableView->cellAt<SampleTextViewCell>(0);
    QVERIFY(first);
    log.events.clear();
    screen.items = {"A", "B", "C"};
    screen.tableView->reloadData();
    // The row shown before is the same cell with new texts; the rest arrive as inserted rows
    // ("+" row 2 becomes a text row: made anew, as the view must draw another kind).
    QCOMPARE(screen.tableView->cellAt<SampleTextViewCell>(0), first);
    QCOMPARE(first->lblTitle->text(), QStringLiteral("A"));
    QVERIFY(!log.events.contains("reset"));
    // Three items plus the button row make 4 rows.
    QCOMPARE(screen.tableView->numberOfRows(), 4);
    QCOMPARE(screen.tableView->cellAt<SampleTextViewCell>(2)->lblTitle->text(), QStringLiteral("C"));
    QVERIFY(screen.tableView->cellAt<SampleButtonViewCell>(3));

    log.events.clear();
    screen.items = {"x"};
    screen.tableView->reloadData();
    // Going from 4 rows down to 2 removes rows 2 and 3 first, while row 0 keeps its cell and only
    // gets the new text.
    QCOMPARE(log.events.first(), QStringLiteral("remove 2-3"));
    QVERIFY(!log.events.contains("reset"));
    QCOMPARE(first->lblTitle->text(), QStringLiteral("x"));
}

void TestToolkit::cellsAreMadeForTheirReuseIdentifier()
{
    TestContext t;
    SampleListViewController screen(*t);
    screen.items = {"a"};
    screen.tableView->reloadData();
    auto *text = screen.tableView->cellAt<SampleTextViewCell>(0);
    auto *button = screen.tableView->cellAt<SampleButtonViewCell>(1);
    QVERIFY(text && button);
    QCOMPARE(text->reuseIdentifier(), QStringLiteral("cellText"));
    // awakeFromNib has run once, when the cell was made.
    QCOMPARE(text->awakened, 1);
    QVERIFY(text->selectionHighlight());
    QVERIFY(!button->selectionHighlight());
    QCOMPARE(button->btn->title(), QStringLiteral("+ Добавить"));

    // The model's roles carry the cell and its identifier.
    QAbstractItemModel *model = screen.tableView->model();
    // Roles are looked up by name through roleNames, so the test does not depend on their numeric
    // values.
    QCOMPARE(model->data(model->index(0, 0), model->roleNames().key("cell")).value<QObject *>(), text);
    QCOMPARE(model->data(model->index(1, 0), model->roleNames().key("reuseIdentifier")).toString(),
             QStringLiteral("cellButton"));

    // A row that turns into another kind gets a new cell; the old one goes.
    QPointer<SampleButtonViewCell> old = button;
    screen.items = {"a", "b"};
    ModelLog log(model);
    screen.tableView->reloadData();
    // Row 1 turns from a button into a text row, so it is removed and inserted again with a new
    // cell; rows 0 and 1 are then refreshed, and the new button row arrives at 2.
    QCOMPARE(log.events, (QStringList{"remove 1-1", "insert 1-1", "change 0-1", "insert 2-2"}));
    // The old cell goes through a deferred delete, so those events are flushed before checking
    // that the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

void TestToolkit::aChangeInsideACellTouchesNoRow()
{
    TestContext t;
    SampleListViewController screen(*t);
    screen.items = {"a", "b"};
    screen.tableView->reloadData();
    auto *cell = screen.tableView->cellAt<SampleTextViewCell>(1);
    ModelLog log(screen.tableView->model());
    QSignalSpy changed(cell->lblDetail, &View::changed);
    // A label change inside a cell emits the view's own changed signal but leaves the model
    // silent.
    cell->lblDetail->setText(QStringLiteral("новое"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(log.events.isEmpty());
}

void TestToolkit::selectionAndSwipeActions()
{
    TestContext t;
    SampleListViewController screen(*t);
    screen.items = {"a", "b"};
    screen.tableView->reloadData();
    QVERIFY(screen.tableView->selectRow(1));
    // With two items the rows are 0 to 2, so row 3 is out of range and refused.
    QVERIFY(!screen.tableView->selectRow(3));
    QCOMPARE(screen.tableView->swipeActions(0).size(), 2);
    QCOMPARE(screen.tableView->swipeActions(0).at(1).image, QStringLiteral("trash"));
    QCOMPARE(screen.tableView->swipeActions(0).at(1).imageSize, QSizeF(30, 30));
    // Row 2 is the button row, which has no actions.
    QVERIFY(screen.tableView->swipeActions(2).isEmpty());
    QVERIFY(screen.tableView->triggerSwipeAction(0, 1));
    // Action index 2 is past the two actions, and row 2 has none, so both triggers are refused.
    QVERIFY(!screen.tableView->triggerSwipeAction(0, 2));
    QVERIFY(!screen.tableView->triggerSwipeAction(2, 0));
    // A hidden table takes no touches.
    screen.tableView->setHidden(true);
    QVERIFY(!screen.tableView->selectRow(0));
    QVERIFY(!screen.tableView->triggerSwipeAction(0, 0));
    // Only the two accepted touches reached the screen's log.
    QCOMPARE(screen.log, (QStringList{"select 1", "swipe 0 1"}));

    // What the view draws for an action: the picture at its size on its background.
    QAbstractItemModel *model = screen.tableView->model();
    // Each action reaches the view as a map, with the style given as a lower-case string.
    const QVariantList drawn = model->data(model->index(0, 0), model->roleNames().key("swipeActions")).toList();
    QCOMPARE(drawn.size(), 2);
    const QVariantMap trash = drawn.at(1).toMap();
    QCOMPARE(trash.value("image").toString(), QStringLiteral("trash"));
    QCOMPARE(trash.value("imageWidth").toReal(), 30.0);
    QCOMPARE(trash.value("backgroundColor").value<QColor>(), QColor(Qt::white));
    QCOMPARE(trash.value("style").toString(), QStringLiteral("destructive"));
}

void TestToolkit::pagerOpensOnTheGivenTabAndSwitchesByStrip()
{
    TestContext t;
    QStringList log;
    Window window(*t);
    // The pager is asked to open on index 2, its third tab.
    auto *pager = new SamplePagerViewController(*t, 2, log);
    window.setRootViewController(new NavigationController(*t, pager));
    QCOMPARE(pager->pages().size(), 3);
    QCOMPARE(pager->pages().at(2)->title(), QStringLiteral("Лимиты"));
    // Set up first (the first page appears), then moved to the given tab on the next turn.
    QCOMPARE(pager->currentIndex(), 0);
    // A zero advance runs the move scheduled in viewDidLoad, which switches to tab 2.
    t.clock->advance(0ms);
    QCOMPARE(pager->currentIndex(), 2);
    // The first page appears during set-up; the move then makes it disappear and the last page
    // appear.
    QCOMPARE(log, (QStringList{"pages made", "Статус.appear", "Статус.disappear", "Лимиты.appear"}));
    QCOMPARE(window.topViewController(), pager->pages().at(2));
    QVERIFY(pager->lastMoveAnimated());

    // Sideways swipes are off; the strip buttons still switch, pages made once.
    QVERIFY(!pager->swipeToPage(0));
    QCOMPARE(pager->currentIndex(), 2);
    QVERIFY(pager->selectTab(1));
    QCOMPARE(pager->currentIndex(), 1);
    // Index 3 is past the three pages.
    QVERIFY(!pager->selectTab(3));
    QCOMPARE(log.count("pages made"), 1);
    QCOMPARE(log.last(), QStringLiteral("Автопополнение.appear"));
    // A page finds its navigation stack through the pager.
    QCOMPARE(pager->pages().at(1)->navigationController(), pager->navigationController());
}

void TestToolkit::dateFieldWritesThePickedDate()
{
    TestContext t;
    SampleFormViewController form(*t);
    QSignalSpy edited(form.startDate, &TextField::edited);
    QVERIFY(form.startDate->hasDatePicker());
    QCOMPARE(form.startDate->pickerDate(), QDate(2019, 3, 15));
    // Picking writes the date through the screen's formatter, updates the picker date and emits
    // edited once.
    QVERIFY(form.startDate->pickDate(QDate(2019, 2, 12)));
    QCOMPARE(form.startDate->text(), QStringLiteral("2019-02-12"));
    QCOMPARE(form.startDate->pickerDate(), QDate(2019, 2, 12));
    QCOMPARE(edited.size(), 1);
    // The picker is the only way in, unless the screen lets typing in too.
    QVERIFY(!form.startDate->typeText(QStringLiteral("1")));
    QCOMPARE(form.startDate->text(), QStringLiteral("2019-02-12"));
    QVERIFY(form.finishDate->typeText(QStringLiteral("2020")));
    QCOMPARE(form.finishDate->text(), QStringLiteral("2020"));
    // An invalid date is refused, and so is any pick on a disabled field.
    QVERIFY(!form.startDate->pickDate(QDate()));
    form.startDate->setEnabled(false);
    QVERIFY(!form.startDate->pickDate(QDate(2019, 1, 1)));
}

void TestToolkit::rightBarButtonIsAnOutlet()
{
    TestContext t;
    SampleListViewController screen(*t);
    QCOMPARE(screen.rightBarButtonItem(), screen.btnFilter);
    QCOMPARE(screen.outlet("btnFilter"), screen.btnFilter);
    // The tap reaches the filter handler connected in the screen's constructor.
    QVERIFY(screen.btnFilter->tap());
    QCOMPARE(screen.log, QStringList{"filter"});
}

void TestToolkit::aDiscardedScreenWaitsForItsView()
{
    TestContext t;
    QPointer<SampleListViewController> screen = new SampleListViewController(*t);
    // While a view is attached, discard does not destroy the screen; it survives the flush below.
    screen->viewAttached();
    screen->discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen);
    // Detaching the view lets the pending discard complete on the next deferred-delete flush.
    screen->viewDetached();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);

    // Without a view it goes at once, as before.
    QPointer<SampleListViewController> bare = new SampleListViewController(*t);
    bare->discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bare);
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
