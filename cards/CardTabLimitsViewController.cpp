/*
 * Runs the limits tab, with one row each for the day and month debit limits; each row is a check
 * button and a numeric field, bundled as a LimitRow by dayRow and monthRow. viewDidLoad connects
 * the fields and fetches the current limits. apply writes each confirmed limit into its row and
 * remembers the text in oldDayLimit or oldMonthLimit. Unticking a row sends a zero limit at once,
 * a new amount is sent when editing of its field ends, and a failed send puts both rows back to
 * their confirmed texts. cardId must be set before the view loads.
 */
#include "CardTabLimitsViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "CardDisplay.h"
#include "ToggleLook.h"

#include <QPointer>

namespace {
const QString dayType = QStringLiteral("DEBIT_DAY_LIMIT");
const QString monthType = QStringLiteral("DEBIT_MONTH_LIMIT");
// The text for no limit; it is also the confirmed text when no limit is in force, and
// restoreConfirmed compares against it.
const QString none = QStringLiteral("0");

void setChecked(Button *button, bool on)
{
    setToggleSelected(button, ToggleKind::Check, on);
}
} // namespace

CardTabLimitsViewController::CardTabLimitsViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      btnDay(addOutlet<Button>(QStringLiteral("btnDay"))),
      btnMonth(addOutlet<Button>(QStringLiteral("btnMonth"))),
      dayLimit(addOutlet<TextField>(QStringLiteral("dayLimit"))),
      monthLimit(addOutlet<TextField>(QStringLiteral("monthLimit")))
{
    setTitle(QStringLiteral("Лимиты"));
    // Until the backend answers, both rows look like no limit is set.
    for (const LimitRow &row : {dayRow(), monthRow()}) {
        row.button->setTitle(row.button == btnDay ? QStringLiteral("В день") : QStringLiteral("В месяц"));
        setChecked(row.button, false);
        row.field->setText(none);
        row.field->setEnabled(false);
        row.field->setKeyboard(QStringLiteral("number"));
        row.field->setFilter(TextField::digitsOnly());
    }
    connect(btnDay, &Button::tapped, this, &CardTabLimitsViewController::onDay);
    connect(btnMonth, &Button::tapped, this, &CardTabLimitsViewController::onMonth);
}

CardTabLimitsViewController::LimitRow CardTabLimitsViewController::dayRow()
{
    // old points at the member, so apply and restoreConfirmed work on the stored confirmed text
    // itself.
    return {dayType, btnDay, dayLimit, &oldDayLimit, "day limit change"};
}

CardTabLimitsViewController::LimitRow CardTabLimitsViewController::monthRow()
{
    return {monthType, btnMonth, monthLimit, &oldMonthLimit, "month limit change"};
}

std::optional<CardTabLimitsViewController::LimitRow> CardTabLimitsViewController::rowFor(const QString &type)
{
    if (type == dayType)
        return dayRow();
    if (type == monthType)
        return monthRow();
    // Any other type yields nullopt, and apply ignores that record.
    return std::nullopt;
}

void CardTabLimitsViewController::viewDidLoad()
{
    for (const LimitRow &row : {dayRow(), monthRow()}) {
        // The lambda captures the type rather than the row and rebuilds the row through rowFor;
        // for the day and month types rowFor never returns nullopt, so dereferencing it holds.
        connect(row.field, &TextField::editingEnded, this, [this, type = row.type] { editingEnded(*rowFor(type)); });
        // The return key ends editing of the whole screen.
        connect(row.field, &TextField::returnPressed, this, &CardTabLimitsViewController::endEditing);
    }
    AppContext &ctx = context();
    QPointer<CardTabLimitsViewController> self(this);
    ApiPay::requestRecord<QList<Limit>>(
        ctx, APIRouter::murvoGetCardLimit(cardId), true,
        [self](const QList<Limit> &limits) {
            if (!self)
                return;
            // In order: a later record of the same type wins.
            for (const Limit &limit : limits)
                self->apply(limit);
        },
        [&ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getCardLimits: ") + error);
        });
}

void CardTabLimitsViewController::apply(const Limit &limit)
{
    const auto row = rowFor(limit.id);
    if (!row)
        return;
    // A missing amount, or one of zero or below, means off: 5000 ticks the row and fills the field
    // with it formatted with no decimals, while 0 unticks the row, writes "0" and disables the
    // field.
    const bool on = limit.amount && *limit.amount > 0;
    const QString text = on ? formatAmount(context(), *limit.amount, 0) : none;
    setChecked(row->button, on);
    row->field->setText(text);
    row->field->setEnabled(on);
    *row->old = text;
}

void CardTabLimitsViewController::onDay()
{
    checkTapped(dayRow());
}

void CardTabLimitsViewController::onMonth()
{
    checkTapped(monthRow());
}

void CardTabLimitsViewController::checkTapped(const LimitRow &row)
{
    // The new state is the inverse of the button's current selection.
    const bool on = !row.button->isSelected();
    setChecked(row.button, on);
    // The field is reset to "0" both ways; when the row is switched on, nothing is sent until an
    // amount is entered.
    row.field->setText(none);
    row.field->setEnabled(on);
    // Switching on waits for an amount; switching off removes the limit at once.
    if (!on)
        sendLimit(row.type, 0);
}

void CardTabLimitsViewController::editingEnded(const LimitRow &row)
{
    AppContext &ctx = context();
    // The statistic is sent before any check, so even an empty field counts as a change.
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QString::fromLatin1(row.changeEvent));
    const QString text = row.field->text();
    // An empty field sends nothing and stays empty.
    if (text.isEmpty())
        return;
    bool ok = false;
    // Text of "0" parses to 0 and is sent just like unticking the row; 20 nines overflow qint64,
    // so ok is false.
    const qint64 amount = text.toLongLong(&ok, 10);
    if (!ok) {
        // Too many digits for the amount the backend takes: not a number we can send.
        row.field->setText(*row.old);
        return;
    }
    sendLimit(row.type, amount);
}

void CardTabLimitsViewController::sendLimit(const QString &type, qint64 amount)
{
    AppContext &ctx = context();
    QPointer<CardTabLimitsViewController> self(this);
    ApiPay::requestRecord<Limit>(
        ctx, APIRouter::murvoSetCardLimit(cardId, type, amount), true,
        [self](const Limit &limit) {
            // The backend's answer, passed through apply, rewrites the row and its confirmed text.
            if (self)
                self->apply(limit);
        },
        [self, &ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("setCardLimit: ") + error);
            if (!self)
                return;
            // Both rows are restored because the failure does not say which row was sent: with a
            // confirmed day limit of 500, a failed untick shows 500 again and ticked.
            self->restoreConfirmed(self->dayRow());
            self->restoreConfirmed(self->monthRow());
        });
}

// The field shows the last confirmed amount again. A row whose limit is still in force
// looks switched on again, whatever was tapped before the change failed.
void CardTabLimitsViewController::restoreConfirmed(const LimitRow &row)
{
    row.field->setText(*row.old);
    // When no limit is confirmed, only the field text goes back; the button stays as the tap left
    // it.
    if (*row.old == none)
        return;
    setChecked(row.button, true);
    row.field->setEnabled(true);
}
