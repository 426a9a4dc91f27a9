/*
 * Loads a card's operations for the current date range, keeps those of the chosen kind in
 * filteredOperations, and serves that list to the table as its data source. The filter button
 * presents the filter form, seeded with the current kind and dates. The user's confirmation comes
 * back through applyFilter, which stores the new values and loads again. Each load raises a
 * counter that both request callbacks check, so only the newest request changes the screen.
 */
#include "OperationsViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "CardDisplay.h"
#include "ColorFromHex.h"
#include "DateFunctions.h"
#include "FilterViewController.h"
#include "Operation2ViewCell.h"
#include "SettingsKeys.h"
#include "TimestampDisplay.h"

#include <QPointer>

OperationsViewController::OperationsViewController(AppContext &context, const CardItem &card, QObject *parent)
    : ViewController(context, parent),
      card(card),
      startDate(dateString(context, -31)),
      finishDate(dateString(context, 2)),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      loading(addOutlet<ActivityIndicator>(QStringLiteral("loading"))),
      lblError(addOutlet<Label>(QStringLiteral("lblError"))),
      btnFilter(addOutlet<Button>(QStringLiteral("btnFilter")))
{
    setTitle(QStringLiteral("История транзакций"));
    btnFilter->setImageName(QStringLiteral("filter"));
    setRightBarButtonItem(btnFilter);
    connect(btnFilter, &Button::tapped, this, &OperationsViewController::openFilter);
    setPhase(Phase::Loading);
}

void OperationsViewController::viewDidLoad()
{
    tableView->registerCell<Operation2ViewCell>(cellOperationReuseIdentifier);
    tableView->setDataSource(this);
    loadOperations();
}

void OperationsViewController::setPhase(Phase phase)
{
    m_phase = phase;
    showLoadPhase(phase, loading, lblError, tableView);
}

void OperationsViewController::loadOperations()
{
    // Emptying the list and reloading before the request keeps numberOfRows at zero while loading,
    // so cellForRow is never asked for rows of the previous range.
    filteredOperations.clear();
    tableView->reloadData();
    setPhase(Phase::Loading);
    AppContext &ctx = context();
    // Both callbacks capture this number. A later load raises m_load, so when loads 1 and 2
    // overlap, the answer to load 1 sees m_load == 2 and is dropped.
    const quint64 load = ++m_load;
    QPointer<OperationsViewController> self(this);
    ApiPay::requestRecord<QList<Operation>>(
        ctx, APIRouter::murvoGetOperations(card.id, ctx.store().text(Keys::UserAccountId), startDate, finishDate), true,
        [self, load](const QList<Operation> &operations) {
            if (self && self->m_load == load)
                self->showOperations(operations);
        },
        [self, load, &ctx](const QString &error) {
            // The error stat is sent even for a stale load or a destroyed screen; only the screen
            // update is guarded.
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getOperations: ") + error);
            if (!self || self->m_load != load)
                return;
            self->setPhase(Phase::Error);
            self->lblError->setText(error);
        });
}

void OperationsViewController::showOperations(const QList<Operation> &operations)
{
    // Appends to the list that loadOperations emptied, so each shown load builds the list once.
    for (const Operation &operation : operations) {
        // Nothing moved either way: a zero amount belongs to both kinds.
        const bool wanted = filterType == OperationsFilter::none
            || (filterType == OperationsFilter::income && operation.amount >= 0)
            || (filterType == OperationsFilter::expenses && operation.amount <= 0);
        // With the income filter, amounts 150, 0 and -20 keep 150 and 0; with expenses, they keep
        // 0 and -20.
        if (wanted)
            filteredOperations.append(operation);
    }
    setPhase(Phase::List);
    tableView->reloadData();
}

TableViewCell *OperationsViewController::cellForRow(TableView *table, int row)
{
    auto *cell = table->dequeueReusableCell<Operation2ViewCell>(cellOperationReuseIdentifier, row);
    // row lies within filteredOperations.size(), the count numberOfRows reported, so at() stays in
    // bounds.
    const Operation &operation = filteredOperations.at(row);
    AppContext &ctx = context();
    cell->lblOperationPlace->setText(operation.description);
    const QString amount = formatAmount(ctx, operation.amount, 2) + QStringLiteral(" ₽");
    // Only a strictly positive amount gets the plus sign. A zero amount takes the else branch and
    // is drawn like money out. An unparsable colour falls back to a default QColor.
    if (operation.amount > 0) {
        cell->lblOperationVal->setText(QStringLiteral("+") + amount);
        cell->lblOperationVal->setTextColor(colorFromHex(QStringLiteral("#14D2A4")).value_or(QColor()));
    } else {
        cell->lblOperationVal->setText(amount);
        cell->lblOperationVal->setTextColor(colorFromHex(QStringLiteral("#FF3A79")).value_or(QColor()));
    }
    cell->lblOperationDate->setText(formatDateTime(ctx, operation.time));
    return cell;
}

void OperationsViewController::openFilter()
{
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("operation filter"));
    // The form is seeded with the current kind and dates, so it opens showing what the list was
    // loaded with.
    auto *filter = new FilterViewController(context());
    filter->delegate = this;
    filter->startDateStr = startDate;
    filter->finishDateStr = finishDate;
    filter->filterType = filterType;
    present(filter, true);
}

void OperationsViewController::applyFilter(OperationsFilter kind, const std::optional<QString> &start,
                                           const std::optional<QString> &finish)
{
    AppContext &ctx = context();
    filterType = kind;
    // Empty dates mean the current month.
    startDate = start && !start->isEmpty() ? *start : dayString(ctx, startOfMonth(ctx, ctx.now()));
    finishDate = finish && !finish->isEmpty() ? *finish : dayString(ctx, endOfMonth(ctx, ctx.now()));
    // The new kind is applied only to the answer of this new load, not to the rows already shown.
    loadOperations();
}
