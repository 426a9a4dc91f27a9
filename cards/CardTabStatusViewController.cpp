/*
 * Draws a four-row table for one chip and acts on taps in it. cellForRow fills the details row
 * from card, and fills each action row from actionRow, greying an action out when the chip is
 * blocked and the action has a blocked picture. selectRow sends a click stat, then either pushes
 * the next screen or, for blocking, asks first. blockCard sends the request under the m_blocking
 * guard, and on success pops the stack below the settings screen with a notice. Taps do nothing
 * while card is empty.
 */
#include "CardTabStatusViewController.h"

#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "Button2ViewCell.h"
#include "CardDisplay.h"
#include "CardInfoTableViewCell.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "Navigator.h"
#include "TimestampDisplay.h"

#include <QPointer>
#include <algorithm>

namespace {
const QString infoCellId = QStringLiteral("cellCardInfo");
const QString actionCellId = QStringLiteral("cellButton");
// The alert's button and the check in its callback both use this string, so the user's answer is
// matched by title.
const QString blockTitle = QStringLiteral("Заблокировать");
const QColor blockedColor(Qt::red);

struct ActionRow {
    const char16_t *text;
    const char16_t *image;
    const char16_t *blockedImage; // null: the row stays available on a blocked chip
};

// Maps a row to its label and pictures. InfoRow never reaches here because cellForRow handles it
// first, so the default case stands for BlockRow.
ActionRow actionRow(int row)
{
    switch (row) {
    case CardTabStatusViewController::AddMoneyRow:
        return {u"Пополнить счёт", u"addMoney", u"addMoneyDisable"};
    case CardTabStatusViewController::HistoryRow:
        return {u"История транзакций", u"history", nullptr};
    default:
        return {u"Заблокировать NFC-чип", u"blockCard", u"blockCardDisable"};
    }
}
} // namespace

CardTabStatusViewController::CardTabStatusViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      loading(addOutlet<ActivityIndicator>(QStringLiteral("loading")))
{
    setTitle(QStringLiteral("Статус"));
    // Stays hidden until setBlocking(true), while a block request is out.
    loading->setHidden(true);
    connect(tableView, &TableView::rowSelected, this, &CardTabStatusViewController::selectRow);
}

void CardTabStatusViewController::viewDidLoad()
{
    tableView->registerCell<CardInfoTableViewCell>(infoCellId);
    tableView->registerCell<Button2ViewCell>(actionCellId);
    tableView->setShowsSeparators(false);
    tableView->setDataSource(this);
    tableView->reloadData();
}

TableViewCell *CardTabStatusViewController::cellForRow(TableView *table, int row)
{
    // An empty card counts as not blocked, so the action rows keep their normal pictures.
    const bool blocked = card && isCardBlocked(*card);
    if (row == InfoRow) {
        auto *cell = table->dequeueReusableCell<CardInfoTableViewCell>(infoCellId, row);
        // UniqueConnection keeps a dequeued cell from gaining a second connection each time it is
        // handed out again.
        connect(cell, &CardInfoTableViewCell::nameSaved, this, &CardTabStatusViewController::saveCardName,
                Qt::UniqueConnection);
        if (!card)
            return cell;
        AppContext &ctx = context();
        cell->lblCardName->setText(cardDisplayName(ctx.store(), *card));
        cell->lblCardNumber->setText(formatCardNumber(card->id));
        cell->lblActivationTime->setText(formatDateTime(ctx, card->createdTime));
        cell->lblBalance->setText(balanceText(card->balance));
        if (blocked) {
            cell->lblExpTime->setText(QStringLiteral("ЗАБЛОКИРОВАНА"));
            cell->lblExpTime->setTextColor(blockedColor);
            cell->imageBlock->setImageName(QStringLiteral("cardBlock"));
        } else {
            cell->lblExpTime->setText(formatDateTime(ctx, card->expirationDate));
            cell->lblExpTime->setTextColor(QColor(Qt::transparent)); // the label's own colour
            cell->imageBlock->setImageName(QStringLiteral("cardOK"));
        }
        return cell;
    }
    auto *cell = table->dequeueReusableCell<Button2ViewCell>(actionCellId, row);
    const ActionRow action = actionRow(row);
    // History has no blocked picture, so on a blocked chip it stays enabled while top-up and block
    // turn grey.
    const bool disabled = blocked && action.blockedImage;
    cell->labelText->setText(QString::fromUtf16(action.text));
    cell->labelText->setTextEnabled(!disabled);
    cell->img->setImageName(QString::fromUtf16(disabled ? action.blockedImage : action.image));
    return cell;
}

void CardTabStatusViewController::selectRow(int row)
{
    // While the block request is out, m_blocking drops every tap.
    if (!card || m_blocking)
        return;
    AppContext &ctx = context();
    const bool blocked = isCardBlocked(*card);
    ViewController *next = nullptr;
    switch (row) {
    case AddMoneyRow:
        // Greyed rows still receive taps; this is where a blocked chip refuses them.
        if (blocked)
            return;
        ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("card settings to deposits"));
        next = navigator(ctx).makeAddBalance(*card);
        break;
    case HistoryRow:
        ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("card settings to transactions"));
        next = navigator(ctx).makeOperations(*card);
        break;
    case BlockRow:
        if (blocked)
            return;
        ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("card settings block card"));
        askToBlock();
        return;
    default:
        return;
    }
    // With no navigation stack to push onto, the screen just made is discarded.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->discard();
}

void CardTabStatusViewController::askToBlock()
{
    // The alert may outlive the screen; the QPointer is then null and the callback does nothing.
    QPointer<CardTabStatusViewController> self(this);
    showAlert(this, QStringLiteral("Эта операция необратима!"),
              QStringLiteral("NFC-чип станет неактивен, оплаты будут невозможны!\nСредства на счёте сохранятся."),
              {{blockTitle, AlertController::Style::Destructive}, {QStringLiteral("Отмена"), AlertController::Style::Default}},
              [self](const QString &title) {
                  if (self && title == blockTitle)
                      self->blockCard();
              });
}

void CardTabStatusViewController::setBlocking(bool blocking)
{
    m_blocking = blocking;
    loading->setHidden(!blocking);
    if (blocking)
        loading->startAnimating();
    else
        loading->stopAnimating();
}

void CardTabStatusViewController::blockCard()
{
    // A second call while the first request is still out returns here.
    if (!card || m_blocking)
        return;
    setBlocking(true);
    AppContext &ctx = context();
    QPointer<CardTabStatusViewController> self(this);
    ApiPay::request(
        ctx, APIRouter::murvoBlockCard(card->id), true,
        [self] {
            if (!self)
                return;
            self->setBlocking(false);
            self->returnBelowSettings();
        },
        [self, &ctx](const QString &error) {
            // The error reaches the stats even when the screen is already gone.
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("blockCard: ") + error);
            if (!self)
                return;
            self->setBlocking(false);
            makeToast(self, error);
        });
}

// Back to the screen two levels below the settings (the cards list, when the settings
// were reached through the list and the overview). The notice goes with the user: this
// tab is leaving the screen.
void CardTabStatusViewController::returnBelowSettings()
{
    const QString notice = QStringLiteral("Карта была заблокирована");
    NavigationController *nav = navigationController();
    if (!nav) {
        makeToast(this, notice);
        return;
    }
    const QList<ViewController *> stack = nav->viewControllers();
    qsizetype settings = -1;
    // Climbs the QObject parents from this until one of them is found on the stack; that ancestor
    // is taken as the settings screen.
    for (QObject *o = this; o && settings < 0; o = o->parent())
        settings = stack.indexOf(qobject_cast<ViewController *>(o));
    if (settings < 0) {
        makeToast(this, notice);
        return;
    }
    // Example: a stack of list, overview, settings puts settings at 2 and the target at 0.
    // Settings at 1 would give -1, which is clamped to 0.
    const int target = int(std::max<qsizetype>(0, settings - 2));
    nav->popToIndex(target, true);
    makeToast(nav->viewControllers().at(target), notice);
}

void CardTabStatusViewController::saveCardName(const QString &name)
{
    if (!card)
        return;
    // The shown number without its spaces is the chip id; the id itself is the sure key.
    setCardName(context().store(), card->id, name);
}
