/*
 * Lists the chips the opener handed over and, when one is chosen, runs a transfer as a chain of
 * requests. sendFrom checks the chip and the amount, findTemplate picks the template for the
 * account's phone, quoteFee asks for the fee and askToConfirm shows it, then startPayment and
 * finishPayment make the payment. Each step hands the Transfer value to the next through its
 * callback, and each callback checks through a QPointer that the screen still exists. setBusy
 * holds the screen through the whole chain, and each end of the chain clears it: success, refusal
 * or failure.
 */
#include "SendMoney2TelViewController.h"

#include "Alerts.h"
#include "AppContext.h"
#include "CardDisplay.h"
#include "CardTableViewCell.h"
#include "DateFunctions.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "RoubleAmount.h"
#include "SettingsKeys.h"

#include <QPointer>

namespace {
// The identifier registered in viewDidLoad and dequeued in cellForRow; both places must use this
// one.
const QString cellCard = QStringLiteral("cellCard");
const QString noAmountText = QStringLiteral("Не заполнена сумма перевода");
// Above 2^24 whole roubles a 32-bit float, as the payment is sent, no longer holds every
// whole number: the backend would move a different sum than the one typed.
constexpr qint64 largestExactAmount = 16777216;
const QString amountTooLargeText = QStringLiteral("Слишком большая сумма перевода");
const QString noTemplateText = QStringLiteral("Перевод на телефон этой учётной записи недоступен");

// A chip counts as blocked only when it has a blocked time that is not empty.
bool isBlocked(const CardItem &card)
{
    return card.blockedTime && !card.blockedTime->isEmpty();
}
} // namespace

SendMoney2TelViewController::SendMoney2TelViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    editAmount = addOutlet<TextField>(QStringLiteral("editAmount"));
    editAmount->setPlaceholder(QStringLiteral("Сумма перевода, ₽"));
    editAmount->setKeyboard(QStringLiteral("number"));
    // Only what a digits keyboard types: no sign, so no sum can go the other way.
    editAmount->setFilter(TextField::digitsOnly());
    tableView = addOutlet<TableView>(QStringLiteral("tableView"));
    loadingView = addOutlet<ActivityIndicator>(QStringLiteral("loadingView"));
    loadingView->setHidden(true);
    // Pressing return only closes the keyboard; it does not start a transfer.
    connect(editAmount, &TextField::returnPressed, editAmount, &TextField::endEditing);
    connect(tableView, &TableView::rowSelected, this, &SendMoney2TelViewController::sendFrom);
}

void SendMoney2TelViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Перевод денег"));
    tableView->setShowsSeparators(false);
    tableView->registerCell<CardTableViewCell>(cellCard);
    // Rows are built from cards as they are at this load; later changes to cards show only after
    // another reload.
    tableView->setDataSource(this);
    tableView->reloadData();
}

int SendMoney2TelViewController::numberOfRows(TableView *)
{
    return int(cards.size());
}

TableViewCell *SendMoney2TelViewController::cellForRow(TableView *table, int row)
{
    auto *cell = table->dequeueReusableCell<CardTableViewCell>(cellCard, row);
    const CardItem &card = cards.at(row);
    cell->labelName->setText(cardDisplayName(context().store(), card));
    cell->labelNumber->setText(formatCardNumber(card.id));
    cell->labelBalance->setText(balanceText(card.balance));
    // Cells are reused, so the lock's visibility is set on every row, not only on blocked ones.
    cell->imageBlock->setHidden(!isBlocked(card));
    return cell;
}

// The one place the screen's outlets follow a transfer under way. Until it ends there is
// no way back: a payment must not be left between its two steps.
void SendMoney2TelViewController::setBusy(bool busy)
{
    // The table is hidden here and sendFrom also checks m_busy, so a second row cannot start
    // another transfer.
    m_busy = busy;
    loadingView->setHidden(!busy);
    if (busy)
        loadingView->startAnimating();
    else
        loadingView->stopAnimating();
    tableView->setHidden(busy);
    setHidesBackButton(busy);
}

void SendMoney2TelViewController::sendFrom(int row)
{
    // A row chosen while busy, or one outside the list, is ignored.
    if (m_busy || row < 0 || row >= cards.size())
        return;
    endEditing();
    Transfer transfer;
    transfer.card = cards.at(row);
    // A blocked chip is refused before the amount is read, so its toast wins over an empty sum.
    if (isBlocked(transfer.card)) {
        makeToast(this, QStringLiteral("Карты заблокирована, перевод невозможен"));
        return;
    }
    // Empty text and "0" both give the missing-sum toast, while "16777217" passes here and is
    // stopped below.
    const auto amount = positiveRoubles(editAmount->text());
    if (!amount) {
        makeToast(this, noAmountText);
        return;
    }
    if (*amount > largestExactAmount) {
        makeToast(this, amountTooLargeText);
        return;
    }
    transfer.amount = *amount;
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("send money to phone confirm"));
    setBusy(true);
    // From here the screen stays busy until one of the chain's ends clears it.
    findTemplate(transfer);
}

// A failed step: the screen takes choices again and says what happened; the event goes out
// whatever became of the screen. An empty `shown` shows the failure's own text.
ApiPay::OnError SendMoney2TelViewController::failure(const QString &prefix, const QString &shown)
{
    AppContext &ctx = context();
    QPointer<SendMoney2TelViewController> self(this);
    // The event text is the prefix followed by the server's message, for example "getFee: " and
    // then the message. The screen part runs only if the screen still exists.
    return [self, &ctx, prefix, shown](const QString &message) {
        ApiPay::sendStat(ctx, QStringLiteral("error"), prefix + message);
        if (!self)
            return;
        self->setBusy(false);
        makeToast(self, shown.isEmpty() ? message : shown);
    };
}

void SendMoney2TelViewController::findTemplate(const Transfer &transfer)
{
    AppContext &ctx = context();
    QPointer<SendMoney2TelViewController> self(this);
    ApiPay::requestRecord<QList<PayTemplate>>(
        ctx, APIRouter::murvoGetPayTemplate(), true,
        [self, &ctx, transfer](const QList<PayTemplate> &templates) {
            if (!self)
                return;
            // The account's phone is read when the answer arrives, not when the transfer started.
            const QString phone = ctx.store().text(Keys::UserPhoneId);
            // The first template whose name contains the phone, compared case-sensitively, is
            // used; later matches are ignored.
            for (const PayTemplate &candidate : templates) {
                if (QString(candidate.name).contains(phone, Qt::CaseSensitive)) {
                    Transfer chosen = transfer;
                    chosen.payTemplate = candidate;
                    self->quoteFee(chosen);
                    return;
                }
            }
            // When no template name contains the phone, the transfer ends here with its own
            // message.
            self->setBusy(false);
            makeToast(self, noTemplateText);
        },
        failure(QStringLiteral("getPayTemplates: ")));
}

void SendMoney2TelViewController::quoteFee(const Transfer &transfer)
{
    AppContext &ctx = context();
    QPointer<SendMoney2TelViewController> self(this);
    ApiPay::requestRecord<PayFee>(
        ctx,
        APIRouter::murvoGetFee(dateString(ctx, 0), QString::number(transfer.payTemplate.providerId),
                               QString::number(transfer.card.walletId)),
        true,
        [self, transfer](const PayFee &fee) {
            if (self)
                self->askToConfirm(transfer, fee);
        },
        failure(QStringLiteral("getFee: "), QStringLiteral("По техническим причинам перевод невозможен")));
}

// The screen stays busy while the question is up.
void SendMoney2TelViewController::askToConfirm(const Transfer &transfer, const PayFee &fee)
{
    // The fee is shown with two decimals and is followed by the question; the message does not
    // include the amount.
    const QString message = QStringLiteral("Комиссия составит ") + formatAmount(context(), fee.feeAmount, 2)
                          + QStringLiteral(" ₽") + QStringLiteral("\nПродолжить перевод?");
    QPointer<SendMoney2TelViewController> self(this);
    showAlert(this, QStringLiteral("Внимание"), message,
              {{QStringLiteral("Да"), AlertController::Style::Destructive}, {QStringLiteral("Нет"), AlertController::Style::Default}},
              [self, transfer](const QString &title) {
                  if (!self)
                      return;
                  // Only the "Да" button goes on. Any other title, "Нет" included, ends busy and
                  // leaves the screen.
                  if (title == QStringLiteral("Да")) {
                      self->startPayment(transfer);
                  } else {
                      self->setBusy(false);
                      self->close();
                  }
              });
}

void SendMoney2TelViewController::startPayment(const Transfer &transfer)
{
    AppContext &ctx = context();
    QPointer<SendMoney2TelViewController> self(this);
    ApiPay::requestRecord<PayResult>(
        ctx,
        APIRouter::murvoStartPayments(float(transfer.amount), QString::number(transfer.card.walletId),
                                      QString::number(transfer.payTemplate.id)),
        true,
        [self](const PayResult &started) {
            if (self)
                self->finishPayment(started.paymentNumber);
        },
        failure(QStringLiteral("startPayments: ")));
}

void SendMoney2TelViewController::finishPayment(const QString &paymentNumber)
{
    QPointer<SendMoney2TelViewController> self(this);
    ApiPay::request(
        context(), APIRouter::murvoFinishPayments(paymentNumber), true,
        [self] {
            if (!self)
                return;
            // After success the screen stays busy until the user dismisses the alert, and then it
            // leaves.
            showAlert(self, QString(), QStringLiteral("Перевод прошел успешно"), {{QStringLiteral("ОК"), AlertController::Style::Default}},
                      [self](const QString &) {
                          if (!self)
                              return;
                          self->setBusy(false);
                          self->close();
                      });
        },
        failure(QStringLiteral("finishPayments: ")));
}

void SendMoney2TelViewController::close()
{
    // Without a navigation controller the screen stays open.
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const int index = int(nav->viewControllers().indexOf(this));
    // Pops to the screen below this one. At index 0, or when this screen is not in the stack (-1),
    // nothing happens.
    if (index > 0)
        nav->popToIndex(index - 1, true);
}
