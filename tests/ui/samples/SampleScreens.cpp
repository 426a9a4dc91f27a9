/*
 * Builds the sample screens the toolkit tests drive. The list screen registers both cell kinds,
 * acts as its own table's data source, and logs selections, swipes and filter taps as strings for
 * tests to compare. The pager makes three pages that each log appear and disappear into one list
 * held by reference, and after its own set-up it moves to the requested tab on the next scheduler
 * turn. The form sets up two date fields with one shared formatter.
 */
#include "SampleScreens.h"

#include "AppContext.h"
#include "Scheduler.h"

SampleListViewController::SampleListViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    tableView = addOutlet<TableView>(QStringLiteral("tableView"));
    btnFilter = addOutlet<Button>(QStringLiteral("btnFilter"));
    btnFilter->setImageName(QStringLiteral("filter"));
    // The filter button is both an outlet and the right bar button, so tests can reach it either
    // way.
    setRightBarButtonItem(btnFilter);
    setTitle(QStringLiteral("Список"));
    tableView->registerCell<SampleTextViewCell>(QStringLiteral("cellText"));
    tableView->registerCell<SampleButtonViewCell>(QStringLiteral("cellButton"));
    tableView->setDataSource(this);
    connect(tableView, &TableView::rowSelected, this, [this](int row) { log << QStringLiteral("select %1").arg(row); });
    connect(tableView, &TableView::swipeActionTriggered, this,
            [this](int row, int action) { log << QStringLiteral("swipe %1 %2").arg(row).arg(action); });
    connect(btnFilter, &Button::tapped, this, [this] { log << QStringLiteral("filter"); });
}

// Rows 0 to items.size()-1 are text rows and the row at items.size() is the button row, because
// numberOfRows is one more than the item count; with two items, rows 0 and 1 show texts and row 2
// shows the add button.
TableViewCell *SampleListViewController::cellForRow(TableView *table, int row)
{
    if (row == items.size()) {
        auto *cell = table->dequeueReusableCell<SampleButtonViewCell>(QStringLiteral("cellButton"), row);
        cell->btn->setTitle(QStringLiteral("+ Добавить"));
        return cell;
    }
    auto *cell = table->dequeueReusableCell<SampleTextViewCell>(QStringLiteral("cellText"), row);
    cell->lblTitle->setText(items.at(row));
    cell->lblDetail->setText(QString::number(row));
    return cell;
}

QList<SwipeAction> SampleListViewController::trailingSwipeActions(TableView *, int row)
{
    // The trailing button row offers no swipe actions.
    if (row == items.size())
        return {};
    // Two actions, edit and then trash, each with an empty title, a 30x30 image and a white
    // background; only the second is destructive.
    return {{QString(), SwipeAction::Style::Normal, QStringLiteral("edit"), QSizeF(30, 30), QColor(Qt::white)},
            {QString(), SwipeAction::Style::Destructive, QStringLiteral("trash"), QSizeF(30, 30), QColor(Qt::white)}};
}

SamplePageViewController::SamplePageViewController(AppContext &context, const QString &title, QStringList &log)
    : ViewController(context), m_log(log)
{
    setTitle(title);
    lblName = addOutlet<Label>(QStringLiteral("lblName"));
    lblName->setText(title);
}

SamplePagerViewController::SamplePagerViewController(AppContext &context, int selTab, QStringList &log)
    : PagerTabStripViewController(context), m_selTab(selTab), m_log(log)
{
    setSwipeEnabled(false);
    setButtonBarItemFont(14, true);
}

QList<ViewController *> SamplePagerViewController::viewControllersForPagerTabStrip()
{
    m_log << QStringLiteral("pages made");
    // Each page keeps m_log by reference, so the caller's list must outlive the pages.
    return {new SamplePageViewController(context(), QStringLiteral("Статус"), m_log),
            new SamplePageViewController(context(), QStringLiteral("Автопополнение"), m_log),
            new SamplePageViewController(context(), QStringLiteral("Лимиты"), m_log)};
}

void SamplePagerViewController::viewDidLoad()
{
    // The base set-up runs first, so the pager starts on its first page before the deferred move
    // below.
    PagerTabStripViewController::viewDidLoad();
    // After the pager's own set-up, as a screen opening on a given tab does.
    context().scheduler().singleShot(std::chrono::milliseconds(0), this, [this] { moveToViewController(m_selTab, true); });
}

SampleFormViewController::SampleFormViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    startDate = addOutlet<TextField>(QStringLiteral("startDate"));
    finishDate = addOutlet<TextField>(QStringLiteral("finishDate"));
    picture = addOutlet<ImageView>(QStringLiteral("picture"));
    picture->setImageName(QStringLiteral("welcome"));
    // One formatter, shared by both fields, writes picked dates as zero-padded year-month-day
    // text.
    const auto format = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    startDate->setDatePicker(QDate(2019, 3, 15), format);
    // The trailing true lets this field also accept typed text, which the toolkit test relies on.
    finishDate->setDatePicker(QDate(2019, 3, 15), format, true);
}
