/*
 * Drives the card overview table: five fixed rows are drawn only from fields of this controller,
 * and three independent backend requests fill those fields. Each time the screen appears, load
 * clears the previous answers and asks for the limits, the automatic top-up rules and this month's
 * operations. Each answer writes its own fields and reloads the whole table. Rows therefore show
 * defaults or earlier texts until their answer arrives, and the two known flags decide when an
 * empty answer clears a row. Selecting a row or the settings button pushes either the settings
 * pager on a chosen tab or a screen built by the navigator.
 */
#include "CardInfoViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "AutoPayViewCell.h"
#include "ButtonViewCell.h"
#include "CardDisplay.h"
#include "CardInfoViewCell.h"
#include "CardSettingsViewController.h"
#include "DateFunctions.h"
#include "LastTrViewCell.h"
#include "NavigationController.h"
#include "Navigator.h"
#include "SettingsKeys.h"
#include "SpendingsViewCell.h"
#include "TimestampDisplay.h"

#include <QPointer>
#include <algorithm>

namespace {
// Reuse identifiers: each one is registered with its cell class in viewDidLoad and dequeued with
// the same class in cellForRow, so the pairing must match in both places.
const QString overviewCardCellId = QStringLiteral("cellCard");
const QString spendingsCellId = QStringLiteral("cellSpendings");
const QString autoCellId = QStringLiteral("cellAuto");
const QString lastCellId = QStringLiteral("cellLastTr");
const QString addMoneyCellId = QStringLiteral("cellAddMoney");
// Compared against Limit::id in fillSpendings; limit records of any other type are skipped.
const QString dayLimitType = QStringLiteral("DEBIT_DAY_LIMIT");
const QString monthLimitType = QStringLiteral("DEBIT_MONTH_LIMIT");
// The income colour is used for the top-up button and for positive amounts; the expense colour is
// used for every other amount.
const QColor incomeColor(0x14, 0xd2, 0xa4);
const QColor expenseColor(0xff, 0x3a, 0x79);
} // namespace

CardInfoViewController::CardInfoViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      btnSettings(addOutlet<Button>(QStringLiteral("btnSettings")))
{
    // The settings button sits on the right of the bar, and tapping it goes through openSettings
    // to the same path as selecting the card row.
    btnSettings->setImageName(QStringLiteral("settings"));
    setRightBarButtonItem(btnSettings);
    connect(btnSettings, &Button::tapped, this, &CardInfoViewController::openSettings);
    connect(tableView, &TableView::rowSelected, this, &CardInfoViewController::selectRow);
}

void CardInfoViewController::viewDidLoad()
{
    // The title is set before the table is set up; if the card is not set yet, it stays empty.
    refreshTitle();
    tableView->registerCell<CardInfoViewCell>(overviewCardCellId);
    tableView->registerCell<SpendingsViewCell>(spendingsCellId);
    tableView->registerCell<AutoPayViewCell>(autoCellId);
    tableView->registerCell<LastTrViewCell>(lastCellId);
    tableView->registerCell<ButtonViewCell>(addMoneyCellId);
    tableView->setShowsSeparators(false);
    // The data source is set before the first reload, so that reload draws the rows with the
    // default "-" texts; real values come once load runs in viewDidAppear.
    tableView->setDataSource(this);
    tableView->reloadData();
}

void CardInfoViewController::viewDidAppear(bool)
{
    // Runs on every appearance, so coming back from the settings or operations screens fetches
    // everything again.
    load();
    // A name given on the status tab shows as soon as the user is back.
    refreshTitle();
}

void CardInfoViewController::refreshTitle()
{
    setTitle(card ? cardDisplayName(context().store(), *card) : QString());
}

namespace {

// One of the overview's three requests: its answer goes into the screen's own fields and
// every row is drawn again; a failure is only reported.
template <typename Record, typename Apply>
void loadInto(CardInfoViewController *screen, const APIRouter &router, const QString &failure, Apply apply)
{
    AppContext &ctx = screen->context();
    // Each answer checks this QPointer, so a reply that arrives after the screen is destroyed is
    // dropped instead of touching it.
    QPointer<CardInfoViewController> self(screen);
    ApiPay::requestRecord<Record>(
        ctx, router, true,
        [self, apply](const Record &record) {
            if (!self)
                return;
            // The whole table is redrawn, not just one row, because the limits and the operations
            // both feed the spendings row.
            apply(*self, record);
            self->tableView->reloadData();
        },
        [&ctx, failure](const QString &error) { ApiPay::sendStat(ctx, QStringLiteral("error"), failure + error); });
}

} // namespace

void CardInfoViewController::load()
{
    // Without a card nothing is requested, and the rows keep their defaults.
    if (!card)
        return;
    AppContext &ctx = context();
    const QString cardId = card->id;
    const QString account = ctx.store().text(Keys::UserAccountId);

    // The list is emptied first, so a redraw while the request is pending applies no stale limit
    // records; the limit labels keep the text they already had.
    limitsArray.clear();
    loadInto<QList<Limit>>(this, APIRouter::murvoGetCardLimit(cardId), QStringLiteral("getCardLimits: "),
                           [](CardInfoViewController &screen, const QList<Limit> &limits) { screen.limitsArray = limits; });

    depositesArray.clear();
    // Until the answer arrives, fillAutoPay leaves the labels as they are instead of writing the
    // no-rule text.
    m_depositesKnown = false;
    loadInto<QList<Deposite>>(this, APIRouter::murvoGetAutoDeposits(cardId, account), QStringLiteral("getAutoDeposites: "),
                              [](CardInfoViewController &screen, const QList<Deposite> &deposites) {
                                  screen.depositesArray = deposites;
                                  screen.m_depositesKnown = true;
                              });

    lastOperation.reset();
    // With no operation and the flag false, fillLastOperation leaves the row untouched until the
    // answer comes.
    m_operationsKnown = false;
    // The last totals stay, as their texts do, until the new answer replaces both: a bar
    // drawn from zeroed totals would contradict the amount shown beside it.
    dayLimit = 0;
    // The progress bars are not redrawn until fillSpendings reads the limits again from
    // limitsArray.
    monthLimit = 0;
    // Both ends of the range come from one clock reading, so they cannot fall in different months
    // if the call crosses midnight.
    const QDateTime now = ctx.now();
    loadInto<QList<Operation>>(this,
                               APIRouter::murvoGetOperations(cardId, account, dayString(ctx, startOfMonth(ctx, now)),
                                                             dayString(ctx, endOfMonth(ctx, now))),
                               QStringLiteral("getOperations: "),
                               [](CardInfoViewController &screen, const QList<Operation> &operations) {
                                   screen.computeSpendings(operations);
                               });
}

void CardInfoViewController::computeSpendings(const QList<Operation> &operations)
{
    AppContext &ctx = context();
    // Each answer is counted from nothing: two loads in flight must not add up.
    totalMonthAmount = 0;
    totalDayAmount = 0;
    lastOperation.reset();
    // Today as the backend writes its timestamps; a text test, not a conversion.
    const QString today = dayString(ctx, ctx.now());
    for (const Operation &operation : operations) {
        // Keeps the latest operation according to compareDates; because the test is strictly less
        // than, the earlier one in list order wins a tie.
        if (!lastOperation || compareDates(ctx, lastOperation->time, operation.time) < 0)
            lastOperation = operation;
        // Only negative amounts count as spending, and they are added as positive numbers: -150
        // adds 150. Top-ups are ignored.
        if (operation.amount < 0) {
            totalMonthAmount += -operation.amount;
            if (QString(operation.time).startsWith(today))
                totalDayAmount += -operation.amount;
        }
    }
    // Set even when the list is empty, so that fillLastOperation then clears the row.
    m_operationsKnown = true;
    // These texts replace the "-" defaults and are read by fillSpendings on every redraw.
    spendingDay = formatAmount(ctx, totalDayAmount, 2) + QStringLiteral(" ₽");
    spendingMonth = formatAmount(ctx, totalMonthAmount, 2) + QStringLiteral(" ₽");
}

TableViewCell *CardInfoViewController::cellForRow(TableView *table, int row)
{
    switch (row) {
    case CardRow: {
        auto *cell = table->dequeueReusableCell<CardInfoViewCell>(overviewCardCellId, row);
        // Without a card the labels are left as the dequeued cell already has them.
        if (card) {
            cell->lblBalance->setText(balanceText(card->balance));
            cell->lblNumber->setText(QStringLiteral("Номер: ") + formatCardNumber(card->id));
            cell->lblDate->setText(QStringLiteral("Действителен до: ") + formatExpDate(context(), card->expirationDate));
            // A blocked card shows the block picture in place of the chip picture.
            cell->imageNfcCheap->setImageName(isCardBlocked(*card) ? QStringLiteral("cardBlock")
                                                                   : QStringLiteral("nfcCheap"));
        }
        return cell;
    }
    case SpendingsRow: {
        auto *cell = table->dequeueReusableCell<SpendingsViewCell>(spendingsCellId, row);
        fillSpendings(cell);
        return cell;
    }
    case AutoPayRow: {
        auto *cell = table->dequeueReusableCell<AutoPayViewCell>(autoCellId, row);
        fillAutoPay(cell);
        return cell;
    }
    case LastOperationRow: {
        auto *cell = table->dequeueReusableCell<LastTrViewCell>(lastCellId, row);
        fillLastOperation(cell);
        return cell;
    }
    // Because numberOfRows returns RowCount, the only row that reaches this branch is AddMoneyRow.
    default: {
        auto *cell = table->dequeueReusableCell<ButtonViewCell>(addMoneyCellId, row);
        cell->btn->setTitle(QStringLiteral("+ Пополнить"));
        cell->btn->setBackgroundColor(incomeColor);
        return cell;
    }
    }
}

void CardInfoViewController::fillSpendings(SpendingsViewCell *cell)
{
    // The texts come from computeSpendings, or the "-" defaults before any operations have
    // arrived.
    cell->labelMountly->setText(spendingMonth);
    cell->labelToday->setText(spendingDay);
    for (const Limit &limit : std::as_const(limitsArray)) {
        const QString type = limit.id;
        const bool day = type == dayLimitType;
        if (!day && type != monthLimitType)
            continue;
        Label *label = day ? cell->labelTodayLimit : cell->labelMountlyLimit;
        // This is a reference to the member, so the loop writes straight into dayLimit or
        // monthLimit, which the progress step below reads.
        float &known = day ? dayLimit : monthLimit;
        // A later record of the same type overrides an earlier one, its amount included.
        if (limit.amount && *limit.amount > 0) {
            label->setText(formatAmount(context(), *limit.amount, 2) + QStringLiteral(" ₽"));
            known = *limit.amount;
        } else {
            label->setText(QStringLiteral("-"));
            known = 0;
        }
    }
    // Past the limit the bar is simply full; without a limit it is left as it is.
    if (monthLimit > 0)
        cell->progressMountly->setProgress(std::clamp(double(totalMonthAmount) / monthLimit, 0.0, 1.0));
    // For example, 300 spent against a limit of 1000 gives 0.3, and 1500 spent gives 1.5, which is
    // clamped to 1.0.
    if (dayLimit > 0)
        cell->progressToday->setProgress(std::clamp(double(totalDayAmount) / dayLimit, 0.0, 1.0));
}

// The last active rule of the list is the one shown.
void CardInfoViewController::fillAutoPay(AutoPayViewCell *cell) const
{
    // Set only when at least one active rule was written into the labels.
    bool shown = false;
    for (const Deposite &deposite : depositesArray) {
        if (!deposite.active)
            continue;
        cell->labelPaynmentValue->setText(formatAmount(context(), deposite.depositAmount, 2) + QStringLiteral(" ₽"));
        cell->labelLimit->setText(formatAmount(context(), deposite.balanceThreshold, 2) + QStringLiteral(" ₽"));
        shown = true;
    }
    // Rules switched off elsewhere must not go on showing here.
    if (!shown && m_depositesKnown) {
        // While m_depositesKnown is false, the labels keep their earlier text.
        cell->labelPaynmentValue->setText(AutoPayViewCell::noRuleText);
        cell->labelLimit->setText(AutoPayViewCell::noRuleText);
    }
}

void CardInfoViewController::fillLastOperation(LastTrViewCell *cell) const
{
    if (!lastOperation) {
        // The row is cleared only when the operations answer came back with nothing in it; before
        // that, it keeps what it showed.
        if (m_operationsKnown) {
            cell->labelLastOper->setText(QString());
            cell->labelValLastOper->setText(QString());
            cell->labelDateLastOper->setText(QString());
        }
        return;
    }
    const Operation &operation = *lastOperation;
    cell->labelLastOper->setText(operation.description);
    const QString amount = formatAmount(context(), operation.amount, 2) + QStringLiteral(" ₽");
    // Zero falls into the else branch, so it is shown in the expense colour without a plus sign.
    if (operation.amount > 0) {
        cell->labelValLastOper->setText(QStringLiteral("+") + amount);
        cell->labelValLastOper->setTextColor(incomeColor);
    } else {
        cell->labelValLastOper->setText(amount);
        cell->labelValLastOper->setTextColor(expenseColor);
    }
    cell->labelDateLastOper->setText(formatDateTime(context(), operation.time));
}

void CardInfoViewController::openSettings()
{
    // Same as tapping the card row: it opens the status tab.
    selectRow(CardRow);
}

void CardInfoViewController::selectRow(int row)
{
    // Without a card there is nothing to open.
    if (!card)
        return;
    AppContext &ctx = context();
    // Sends a "btn click" statistic whose text is the given query.
    const auto click = [&ctx](const char *query) {
        ApiPay::sendStat(ctx, QStringLiteral("btn click"), QString::fromLatin1(query));
    };
    NavigationController *nav = navigationController();
    ViewController *next = nullptr;
    switch (row) {
    case CardRow:
        click("card info open status");
        // The tab numbers follow the order in which CardSettingsViewController builds its tabs: 0
        // is status, 1 is auto top-up and 2 is limits.
        openSettingsTab(0);
        return;
    case SpendingsRow:
        click("card info open limits");
        openSettingsTab(2);
        return;
    case AutoPayRow:
        click("card info open autoRefill");
        openSettingsTab(1);
        return;
    case LastOperationRow:
        click("card info open operations");
        next = navigator(ctx).makeOperations(*card);
        break;
    // This row sends no click statistic.
    case AddMoneyRow:
        next = navigator(ctx).makeAddBalance(*card);
        break;
    default:
        return;
    }
    // When there is no navigation controller, the screen that was built is handed to discard,
    // since nothing would show it.
    if (nav)
        nav->pushViewController(next, true);
    else
        next->discard();
}

void CardInfoViewController::openSettingsTab(int tab)
{
    auto *settings = new CardSettingsViewController(context());
    // Both values must be set before the push, because the pager builds its tabs from cardItem and
    // moves to selTab in viewDidLoad.
    settings->cardItem = card;
    settings->selTab = tab;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(settings, true);
    else
        settings->discard();
}
