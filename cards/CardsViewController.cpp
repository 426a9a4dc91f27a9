/*
 * Shows the account's chips as a table, with one add row after them. loadCards sets the Loading
 * phase and fetches the list for the stored account id. On success it stores the list, redraws the
 * table and may report the account once; on failure it shows the error and empties the list.
 * Loading runs on every viewWillAppear and, after viewDidLoad has connected it, on every
 * becameActive. selectRow opens the info screen for a chip row, or the add screen for the last
 * row.
 */
#include "CardsViewController.h"

#include "AddCardEntry.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "ButtonViewCell.h"
#include "CardDisplay.h"
#include "CardInfoViewController.h"
#include "CardTable2ViewCell.h"
#include "NavigationController.h"
#include "SettingsKeys.h"

#include <QPointer>

namespace {
const QString cardCellId = QStringLiteral("cellCard");
const QString addCellId = QStringLiteral("cellAddCard");
} // namespace

CardsViewController::CardsViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      loadingIndicator(addOutlet<ActivityIndicator>(QStringLiteral("loadingIndicator"))),
      errorText(addOutlet<Label>(QStringLiteral("errorText")))
{
    // Sets the outlets for the List phase before any load has started.
    setPhase(Phase::List);
    connect(tableView, &TableView::rowSelected, this, &CardsViewController::selectRow);
}

void CardsViewController::viewDidLoad()
{
    // The tab keeps its own label ("Мои счета"); the bar says what the list holds.
    setTitle(QStringLiteral("Мои счета / NFC-чипы"));
    tableView->registerCell<CardTable2ViewCell>(cardCellId);
    tableView->registerCell<ButtonViewCell>(addCellId);
    tableView->setShowsSeparators(false);
    tableView->setDataSource(this);
    // Connected only once the view has loaded; from then on, returning to the foreground also
    // reloads the list.
    connect(&context(), &AppContext::becameActive, this, &CardsViewController::loadCards);
}

void CardsViewController::viewWillAppear(bool)
{
    loadCards();
}

void CardsViewController::setPhase(Phase phase)
{
    m_phase = phase;
    showLoadPhase(phase, loadingIndicator, errorText, tableView);
}

void CardsViewController::loadCards()
{
    setPhase(Phase::Loading);
    AppContext &ctx = context();
    QPointer<CardsViewController> self(this);
    ApiPay::requestRecord<QList<CardItem>>(
        ctx, APIRouter::murvoGetCards(ctx.store().text(Keys::UserAccountId)), true,
        [self](const QList<CardItem> &cards) {
            if (!self)
                return;
            self->setPhase(Phase::List);
            self->m_cardsItems = cards;
            self->tableView->reloadData();
            self->reportAccountOnce(cards.size());
        },
        [self, &ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getCards: ") + error);
            if (!self)
                return;
            self->setPhase(Phase::Error);
            self->errorText->setText(error);
            // The hidden table keeps its rows until the next successful load redraws it.
            self->m_cardsItems.clear();
        });
}

// Once per application start, after the first list that arrived: how many chips, and who
// the user is. Nothing of it is shown.
void CardsViewController::reportAccountOnce(qsizetype count)
{
    AppContext &ctx = context();
    SettingsStore &store = ctx.store();
    // The flag is cleared before the request, so a failed account fetch is never retried; its
    // error only reaches the stats.
    if (!store.flag(Keys::NeedSendCardsCount))
        return;
    store.setBoolean(Keys::NeedSendCardsCount, false);
    ApiPay::sendStat(ctx, QStringLiteral("cards count info"), QString::number(count));
    ApiPay::requestRecord<UserInfoAnswer>(
        ctx, APIRouter::murvoGetAccountInfo(store.text(Keys::UserAccountId)), true,
        [&ctx](const UserInfoAnswer &info) {
            SettingsStore &store = ctx.store();
            ApiPay::sendStat(ctx, QStringLiteral("mobile info"), QStringLiteral("+7") + store.text(Keys::UserPhoneId));
            // Last, first and middle names joined by single spaces; an empty part leaves a double
            // space.
            const QString fio = QString(info.lastName) + QLatin1Char(' ') + QString(info.firstName) + QLatin1Char(' ')
                + QString(info.middleName);
            ApiPay::sendStat(ctx, QStringLiteral("fio info"), fio);
            ApiPay::sendStat(ctx, QStringLiteral("installId info"), getAppID(store));
        },
        [&ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getUserAccountId: ") + error);
        });
}

TableViewCell *CardsViewController::cellForRow(TableView *table, int row)
{
    // Any row past the chips is the add row. With 3 chips, rows 0 to 2 are chips and row 3 adds
    // one.
    if (row >= m_cardsItems.size()) {
        auto *cell = table->dequeueReusableCell<ButtonViewCell>(addCellId, row);
        cell->btn->setTitle(QStringLiteral("+ Добавить NFC-чип"));
        return cell;
    }
    const CardItem &card = m_cardsItems.at(row);
    auto *cell = table->dequeueReusableCell<CardTable2ViewCell>(cardCellId, row);
    cell->lblCardName->setText(cardDisplayName(context().store(), card));
    cell->lblNumber->setText(QStringLiteral("Счёт: ") + formatCardNumber(card.id));
    cell->lblBalance->setText(balanceText(card.balance));
    cell->imageNfcCheap->setImageName(isCardBlocked(card) ? QStringLiteral("cardBlock") : QStringLiteral("nfcCheap"));
    // Only the last chip hides its separator, row 2 of 3, where the add row follows.
    cell->lblSeparator->setHidden(row == m_cardsItems.size() - 1);
    return cell;
}

void CardsViewController::selectRow(int row)
{
    NavigationController *nav = navigationController();
    AppContext &ctx = context();
    if (row < m_cardsItems.size()) {
        ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("to card info"));
        auto *info = new CardInfoViewController(ctx);
        // The info screen gets the chip as this list last loaded it.
        info->card = m_cardsItems.at(row);
        if (nav)
            nav->pushViewController(info, true);
        else
            info->discard();
        return;
    }
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("add card"));
    ViewController *add = makeAddCardScreen(ctx);
    if (nav)
        nav->pushViewController(add, true);
    else
        add->discard();
}
