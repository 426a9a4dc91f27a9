/*
 * Runs the automatic top-up tab. loadRules fetches the rules and then the saved card templates,
 * names each rule after its template and swaps the list in, moving between the loading, error and
 * list phases. The table has one row per rule plus a final add row, and taps and swipes are
 * ignored unless the phase is List. Adding and editing both fetch the templates first and push the
 * form with them; switching a rule on or off and deleting it call the backend and change the list
 * only when the call succeeds. Every reply checks a QPointer, so answers that arrive after the
 * controller is gone do nothing.
 */
#include "CardTabAutoDepositesViewController.h"

#include "AddDepositeViewController.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "AutoDepositeTableViewCell.h"
#include "ButtonViewCell.h"
#include "CardDisplay.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "SettingsKeys.h"
#include "TimestampDisplay.h"
#include "ToggleLook.h"

#include <QPointer>

namespace {
const QString ruleCellId = QStringLiteral("cellDeposite");
const QString addRuleCellId = QStringLiteral("cellButton");
// Shown as a toast when the template list is empty, both when adding and when editing.
const QString noSavedCard = QStringLiteral("У Вас нет ни одной привязанной карты.");

void click(AppContext &ctx, const QString &query)
{
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), query);
}

void reportError(AppContext &ctx, const QString &prefix, const QString &error)
{
    ApiPay::sendStat(ctx, QStringLiteral("error"), prefix + error);
}

// The account id from the store is sent as the client space in every request here.
QString clientSpaceId(AppContext &ctx)
{
    return ctx.store().text(Keys::UserAccountId);
}
} // namespace

CardTabAutoDepositesViewController::CardTabAutoDepositesViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      loading(addOutlet<ActivityIndicator>(QStringLiteral("loading"))),
      lblError(addOutlet<Label>(QStringLiteral("lblError")))
{
    setTitle(QStringLiteral("Автопополнение"));
    // Starts in Loading, so the indicator shows before the first answer.
    setPhase(LoadPhase::Loading);
    connect(tableView, &TableView::rowSelected, this, &CardTabAutoDepositesViewController::selectRow);
    connect(tableView, &TableView::swipeActionTriggered, this, &CardTabAutoDepositesViewController::swipeAction);
}

void CardTabAutoDepositesViewController::viewDidLoad()
{
    tableView->registerCell<AutoDepositeTableViewCell>(ruleCellId);
    tableView->registerCell<ButtonViewCell>(addRuleCellId);
    tableView->setShowsSeparators(false);
    // No reload happens here; the first reload comes when loadRules has both answers.
    tableView->setDataSource(this);
}

void CardTabAutoDepositesViewController::viewWillAppear(bool)
{
    // Every appearance goes back to Loading and fetches again.
    setPhase(LoadPhase::Loading);
    loadRules();
}

void CardTabAutoDepositesViewController::setPhase(LoadPhase phase)
{
    // The phase is recorded first so that the guards in selectRow and swipeAction see it.
    m_phase = phase;
    showLoadPhase(phase, loading, lblError, tableView);
}

void CardTabAutoDepositesViewController::showError(const QString &error)
{
    setPhase(LoadPhase::Error);
    lblError->setText(error);
}

// The rules, then the saved cards for their names; the list is replaced only when both
// are in, so the table goes on showing the previous rows until then.
void CardTabAutoDepositesViewController::loadRules()
{
    // Without a card nothing is requested.
    if (!card)
        return;
    AppContext &ctx = context();
    QPointer<CardTabAutoDepositesViewController> self(this);
    ApiPay::requestRecord<QList<Deposite>>(
        ctx, APIRouter::murvoGetAutoDeposits(card->id, clientSpaceId(ctx)), true,
        [self, &ctx](const QList<Deposite> &rules) {
            if (!self)
                return;
            // Templates are fetched only after the rules arrive; a failure of either request ends
            // in the error phase with that request's text.
            ApiPay::requestRecord<QList<DepositeTemplate>>(
                ctx, APIRouter::murvoGetDepositeTemplates(clientSpaceId(ctx)), true,
                [self, rules](const QList<DepositeTemplate> &templates) {
                    if (!self)
                        return;
                    QList<Deposite> named = rules;
                    // Each name is first reset and then taken from the first template whose id
                    // matches templateId; if none matches, the cell shows an empty card name.
                    for (Deposite &rule : named) {
                        rule.cardName = QString();
                        for (const DepositeTemplate &t : templates) {
                            if (t.id == rule.templateId) {
                                rule.cardName = t.name;
                                break;
                            }
                        }
                    }
                    self->depositeItems = named;
                    self->tableView->reloadData();
                    // The phase switches to List only after the table has been redrawn with the
                    // new rows.
                    self->setPhase(LoadPhase::List);
                },
                [self, &ctx](const QString &error) {
                    // The statistic is sent even if the controller is already gone.
                    reportError(ctx, QStringLiteral("loadDepositesTemplates: "), error);
                    if (self)
                        self->showError(error);
                });
        },
        [self, &ctx](const QString &error) {
            reportError(ctx, QStringLiteral("getAutoDeposites: "), error);
            if (self)
                self->showError(error);
        });
}

TableViewCell *CardTabAutoDepositesViewController::cellForRow(TableView *table, int row)
{
    // numberOfRows is the rule count plus one, so the row at index size is the add row.
    if (row >= depositeItems.size()) {
        auto *cell = table->dequeueReusableCell<ButtonViewCell>(addRuleCellId, row);
        cell->btn->setTitle(QStringLiteral("Добавить автопополнение"));
        return cell;
    }
    const Deposite &rule = depositeItems.at(row);
    AppContext &ctx = context();
    auto *cell = table->dequeueReusableCell<AutoDepositeTableViewCell>(ruleCellId, row);
    cell->lblCard->setText(rule.cardName ? QString(*rule.cardName) : QString());
    cell->lblBalanceMin->setText(formatAmount(ctx, rule.balanceThreshold, 2));
    cell->lblDeposite->setText(formatAmount(ctx, rule.depositAmount, 2));
    // A rule that has never run shows "-".
    cell->lblLastDeposite->setText(rule.execTime ? formatDateTime(ctx, *rule.execTime) : QStringLiteral("-"));
    setToggleSelected(cell->btnActive, ToggleKind::Switch, rule.active);
    return cell;
}

QList<SwipeAction> CardTabAutoDepositesViewController::trailingSwipeActions(TableView *, int row)
{
    // The add row offers no swipe actions.
    if (row >= depositeItems.size())
        return {};
    const QSizeF size(30, 30);
    const QColor white(Qt::white);
    // The order of this list gives the indices swipeAction compares against: the first is edit and
    // the second is delete.
    return {{QString(), SwipeAction::Style::Normal, QStringLiteral("edit"), size, white},
            {QString(), SwipeAction::Style::Destructive, QStringLiteral("trash"), size, white}};
}

void CardTabAutoDepositesViewController::selectRow(int row)
{
    // During Loading or Error, taps do nothing, so a tap cannot start a second template fetch
    // while one is in progress.
    if (m_phase != LoadPhase::List)
        return;
    if (row >= depositeItems.size())
        addRule();
    else
        switchRule(row);
}

void CardTabAutoDepositesViewController::swipeAction(int row, int action)
{
    if (m_phase != LoadPhase::List || row < 0 || row >= depositeItems.size())
        return;
    if (action == EditAction)
        editRule(depositeItems.at(row));
    else if (action == DeleteAction)
        deleteRule(depositeItems.at(row));
}

// No indicator: the row changes when the backend agrees. Each answer sets the flag its
// own request sent, on the rule it was sent for.
void CardTabAutoDepositesViewController::switchRule(int row)
{
    // A copy is taken, so the request and the statistic do not depend on a list that a reload may
    // replace.
    const Deposite rule = depositeItems.at(row);
    const bool active = !rule.active;
    AppContext &ctx = context();
    click(ctx, rule.active ? QStringLiteral("disable auto deposit") : QStringLiteral("enable auto deposit"));
    QPointer<CardTabAutoDepositesViewController> self(this);
    const QString id = rule.id;
    ApiPay::request(
        ctx, APIRouter::murvoEditAutoDeposits(id, active, rule.balanceThreshold, rule.depositAmount, rule.templateId),
        true,
        [self, id, active] {
            if (!self)
                return;
            // The rule is found by id, not by row, because a reload may have moved it: a rule sent
            // from row 2 that now sits at row 0 is updated at row 0.
            for (int i = 0; i < self->depositeItems.size(); ++i) {
                if (self->depositeItems.at(i).id == id) {
                    self->depositeItems[i].active = active;
                    self->tableView->reloadRows({i});
                }
            }
        },
        [self, &ctx](const QString &error) {
            reportError(ctx, QStringLiteral("editAutoDeposit: "), error);
            if (self)
                makeToast(self, QStringLiteral("Не удалось изменить автопополнение. ") + error);
        });
}

void CardTabAutoDepositesViewController::fetchTemplatesForForm(
    std::function<void(const QList<DepositeTemplate> &)> ready, std::function<QString(const QString &)> failureToast)
{
    // The Loading phase blocks taps while the fetch runs; the ready callback must set List again,
    // as addRule and editRule do.
    setPhase(LoadPhase::Loading);
    AppContext &ctx = context();
    QPointer<CardTabAutoDepositesViewController> self(this);
    ApiPay::requestRecord<QList<DepositeTemplate>>(
        ctx, APIRouter::murvoGetDepositeTemplates(clientSpaceId(ctx)), true,
        [self, ready = std::move(ready)](const QList<DepositeTemplate> &templates) {
            // ready captures the raw controller pointer, so it is called only while self is still
            // alive.
            if (self)
                ready(templates);
        },
        [self, &ctx, failureToast = std::move(failureToast)](const QString &error) {
            if (!self)
                return;
            // A failure returns to List before showing the toast.
            self->setPhase(LoadPhase::List);
            reportError(ctx, QStringLiteral("loadDepositesTemplates: "), error);
            // The caller picks the toast text: addRule gives a fixed network message, while
            // editRule shows the backend's error.
            makeToast(self, failureToast(error));
        });
}

void CardTabAutoDepositesViewController::addRule()
{
    // Here the click is counted before the fetch; editRule counts it only after the templates
    // arrive.
    click(context(), QStringLiteral("add auto deposit"));
    fetchTemplatesForForm(
        [this](const QList<DepositeTemplate> &templates) {
            setPhase(LoadPhase::List);
            if (templates.isEmpty())
                makeToast(this, noSavedCard);
            else
                openForm(std::nullopt, templates, -1);
        },
        [](const QString &) { return QStringLiteral("Ошибка сети, проверьте настройки интернета"); });
}

void CardTabAutoDepositesViewController::editRule(const Deposite &rule)
{
    fetchTemplatesForForm(
        [this, rule](const QList<DepositeTemplate> &templates) {
            click(context(), QStringLiteral("edit auto deposit"));
            setPhase(LoadPhase::List);
            if (templates.isEmpty()) {
                makeToast(this, noSavedCard);
                return;
            }
            // The index of the rule's template: with template ids a, b and c and a rule on b,
            // current is 1. It stays -1 if that card is no longer saved.
            int current = -1;
            for (int i = 0; i < templates.size() && current < 0; ++i) {
                if (templates.at(i).id == rule.templateId)
                    current = i;
            }
            openForm(rule, templates, current);
        },
        [](const QString &error) { return error; });
}

// At once, without a question; the list is loaded again once the rule is gone.
void CardTabAutoDepositesViewController::deleteRule(const Deposite &rule)
{
    AppContext &ctx = context();
    click(ctx, QStringLiteral("delete auto deposit"));
    QPointer<CardTabAutoDepositesViewController> self(this);
    // No Loading phase is set here, so taps stay possible while the deletion runs.
    ApiPay::request(
        ctx, APIRouter::murvoDeleteAutoDeposits(rule.id), true,
        [self] {
            if (self)
                self->loadRules();
        },
        [self, &ctx](const QString &error) {
            reportError(ctx, QStringLiteral("deleteAutoDeposit: "), error);
            if (!self)
                return;
            makeToast(self, error);
            // The table is redrawn from the unchanged list.
            self->tableView->reloadData();
        });
}

void CardTabAutoDepositesViewController::openForm(const std::optional<Deposite> &rule,
                                                  const QList<DepositeTemplate> &templates, int currentTemplate)
{
    auto *form = new AddDepositeViewController(context());
    // The form receives copies of the card, the rule (nullopt when adding), the templates and the
    // template index before it is pushed.
    form->card = card;
    form->autoDeposite = rule;
    form->templates = templates;
    form->currentTemplate = currentTemplate;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(form, true);
    else
        form->discard();
}
