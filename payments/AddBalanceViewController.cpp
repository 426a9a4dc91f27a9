/*
 * Drives the top-up form in two modes. New-card mode shows the save-card check, an optional card
 * name and the Next button. Saved-card mode shows a table of templates, loaded from the backend in
 * viewDidLoad. Both paths validate the description and sum, then push a confirmation screen with
 * the card, the field texts, and either the chosen template or the name to save. Swiping a
 * template offers deletion after an alert, and the answer removes the row by id. isNewCard, the
 * two mode buttons' selected states and m_loadingTemplates together decide which outlets are
 * visible.
 */
#include "AddBalanceViewController.h"

#include "AddBalanceConfirmViewController.h"
#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "PaymentColors.h"
#include "RoubleAmount.h"
#include "SavedCard2ViewCell.h"
#include "SettingsKeys.h"

#include <QPointer>

namespace {
// One message covers a missing description, an empty sum and a sum that is not a positive readable
// amount.
const QString requiredFieldsText = QStringLiteral("Заполнены не все обязательные поля");
const QString cardNameMissingText = QStringLiteral("Не заполнено имя карты");
} // namespace

AddBalanceViewController::AddBalanceViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    btnUseNewCard = addOutlet<Button>(QStringLiteral("btnUseNewCard"));
    btnUseNewCard->setTitle(QStringLiteral("Новая карта"));
    // The form starts in new-card mode, matching isNewCard's initial value of true.
    btnUseNewCard->setSelected(true);
    btnUseSavedCard = addOutlet<Button>(QStringLiteral("btnUseSavedCard"));
    btnUseSavedCard->setTitle(QStringLiteral("Мои карты"));
    editSum = addOutlet<TextField>(QStringLiteral("editSum"));
    editSum->setPlaceholder(QStringLiteral("Сумма, ₽"));
    editSum->setKeyboard(QStringLiteral("number"));
    // Digits only: the sum carries no sign or separator. positiveRoubles still rejects zero and
    // numbers too long to read.
    editSum->setFilter(TextField::digitsOnly());
    editDescription = addOutlet<TextField>(QStringLiteral("editDescription"));
    editDescription->setPlaceholder(QStringLiteral("Назначение пополнения"));
    btnSaveCard = addOutlet<Button>(QStringLiteral("btnSaveCard"));
    lblSaveCard = addOutlet<Label>(QStringLiteral("lblSaveCard"));
    lblSaveCard->setText(QStringLiteral("Сохранить карту для следующих пополнений"));
    // The label is part of the check button's touch area.
    lblSaveCard->setTappable(true);
    lblCardName = addOutlet<Label>(QStringLiteral("lblCardName"));
    lblCardName->setText(QStringLiteral("Название карты"));
    editCardName = addOutlet<TextField>(QStringLiteral("editCardName"));
    editCardName->setPlaceholder(QStringLiteral("Например, Моя карта"));
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    btnNext->setTitle(QStringLiteral("Продолжить"));
    tableView = addOutlet<TableView>(QStringLiteral("tableView"));
    tableView->setHidden(true);
    loadingTemplates = addOutlet<ActivityIndicator>(QStringLiteral("loadingTemplates"));
    loadingTemplates->setHidden(true);
    // Called only after btnSaveCard exists, because it reads that button's selected state.
    showCardNameField();
    setDefaultButton(btnNext);

    connect(btnUseNewCard, &Button::tapped, this, &AddBalanceViewController::onUseNewCard);
    connect(btnUseSavedCard, &Button::tapped, this, &AddBalanceViewController::onUseSavedCard);
    connect(btnSaveCard, &Button::tapped, this, &AddBalanceViewController::onSaveCard);
    connect(lblSaveCard, &Label::tapped, this, &AddBalanceViewController::onSaveCard);
    connect(btnNext, &Button::tapped, this, &AddBalanceViewController::onNext);
    for (TextField *field : {editSum, editDescription, editCardName})
        connect(field, &TextField::returnPressed, field, &TextField::endEditing);
    connect(tableView, &TableView::rowSelected, this, &AddBalanceViewController::selectSavedCard);
    // The action index is ignored, because trailingSwipeActions offers just one action.
    connect(tableView, &TableView::swipeActionTriggered, this, [this](int row, int) { askToDelete(row); });
}

void AddBalanceViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Пополнить"));
    btnNext->setBackgroundColor(PaymentColors::systemBlue);
    btnNext->setCornerRadius(PaymentColors::buttonHeight / 2);
    tableView->setShowsSeparators(false);
    tableView->registerCell<SavedCard2ViewCell>(cellCardReuseIdentifier);
    tableView->setDataSource(this);
    // The list is emptied and the table reloaded before the request, so the table starts with no
    // rows.
    depositeTemplates.clear();
    tableView->reloadData();
    loadTemplates();
}

void AddBalanceViewController::loadTemplates()
{
    AppContext &ctx = context();
    // The flag records that the request is running. showTemplatesLoading combines it with the
    // mode, so switching modes mid-request shows or hides the spinner correctly.
    m_loadingTemplates = true;
    showTemplatesLoading();
    QPointer<AddBalanceViewController> self(this);
    ApiPay::requestRecord<QList<DepositeTemplate>>(
        ctx, APIRouter::murvoGetDepositeTemplates(ctx.store().text(Keys::UserAccountId)), true,
        [self](const QList<DepositeTemplate> &templates) {
            if (!self)
                return;
            self->m_loadingTemplates = false;
            self->showTemplatesLoading();
            // The whole list is replaced by the answer and the table redrawn.
            self->depositeTemplates = templates;
            self->tableView->reloadData();
        },
        [self, &ctx](const QString &message) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("loadDepositesTemplates: ") + message);
            if (!self)
                return;
            // A failed load only stops the spinner; the list stays as it was, empty on the first
            // load, and the user sees no message.
            self->m_loadingTemplates = false;
            self->showTemplatesLoading();
        });
}

void AddBalanceViewController::showTemplatesLoading()
{
    // If templates are still loading while the user is in new-card mode, the spinner stays hidden.
    // Switching to saved cards calls this again, and it starts turning.
    const bool turning = m_loadingTemplates && !isNewCard;
    loadingTemplates->setHidden(!turning);
    if (turning)
        loadingTemplates->startAnimating();
    else
        loadingTemplates->stopAnimating();
}

void AddBalanceViewController::showCardNameField()
{
    // The name field appears only when a new card is used and the save check is on.
    const bool shown = isNewCard && btnSaveCard->isSelected();
    lblCardName->setHidden(!shown);
    editCardName->setHidden(!shown);
}

void AddBalanceViewController::onUseNewCard()
{
    // A repeated tap changes nothing and sends no second stat.
    if (isNewCard)
        return;
    isNewCard = true;
    btnUseNewCard->setSelected(true);
    btnUseSavedCard->setSelected(false);
    btnSaveCard->setHidden(false);
    lblSaveCard->setHidden(false);
    btnNext->setHidden(false);
    showCardNameField();
    tableView->setHidden(true);
    showTemplatesLoading();
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("new deposit"));
}

void AddBalanceViewController::onUseSavedCard()
{
    if (btnUseSavedCard->isSelected())
        return;
    // The guard above passed, so the saved-card button was unselected. The two buttons are always
    // set as opposites, so isNewCard was true and this flip sets it to false.
    isNewCard = !isNewCard;
    btnUseNewCard->setSelected(isNewCard);
    btnUseSavedCard->setSelected(!isNewCard);
    btnSaveCard->setHidden(true);
    lblSaveCard->setHidden(true);
    lblCardName->setHidden(true);
    editCardName->setHidden(true);
    // Next is hidden in saved-card mode; tapping a table row is the way on.
    btnNext->setHidden(true);
    tableView->setHidden(false);
    showTemplatesLoading();
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("deposit from template"));
}

void AddBalanceViewController::onSaveCard()
{
    btnSaveCard->setSelected(!btnSaveCard->isSelected());
    showCardNameField();
}

QString AddBalanceViewController::validationMessage() const
{
    // Rules are checked in order: description, empty sum, positive sum, then card name. With an
    // empty description and an empty name, the required-fields message wins.
    if (editDescription->text().isEmpty())
        return requiredFieldsText;
    if (editSum->text().isEmpty())
        return requiredFieldsText;
    // Zero moves nothing, and a number too long to read would go out as zero.
    if (!positiveRoubles(editSum->text()))
        return requiredFieldsText;
    // With a saved template, or the save check off, no card name is required.
    if (!isNewCard || !btnSaveCard->isSelected())
        return {};
    if (editCardName->text().isEmpty())
        return cardNameMissingText;
    return {};
}

bool AddBalanceViewController::validate()
{
    const QString message = validationMessage();
    if (message.isEmpty())
        return true;
    makeToast(this, message);
    return false;
}

void AddBalanceViewController::onNext()
{
    // onNext works only in new-card mode; saved cards go on through selectSavedCard.
    if (!isNewCard)
        return;
    endEditing();
    if (!validate())
        return;
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("deposit next"));
    // The card name is passed only when the save check is on. Otherwise nullopt is passed, so the
    // confirmation shows and sends no name.
    pushConfirmation(std::nullopt, btnSaveCard->isSelected() ? std::optional<QString>(editCardName->text())
                                                             : std::nullopt);
}

void AddBalanceViewController::selectSavedCard(int row)
{
    // Rows outside the list, or a selection in new-card mode, are ignored.
    if (isNewCard || row < 0 || row >= depositeTemplates.size())
        return;
    endEditing();
    // A saved card still needs a valid description and sum. The card-name rule does not apply,
    // because isNewCard is false here.
    if (!validate())
        return;
    pushConfirmation(depositeTemplates.at(row), std::nullopt);
}

void AddBalanceViewController::pushConfirmation(const std::optional<DepositeTemplate> &depositeTemplate,
                                                const std::optional<QString> &cardNameStr)
{
    NavigationController *nav = navigationController();
    // Without a navigation controller, nothing is pushed and nothing is shown.
    if (!nav)
        return;
    auto *confirm = new AddBalanceConfirmViewController(context());
    confirm->card = card;
    confirm->depositeTemplate = depositeTemplate;
    confirm->cardNameStr = cardNameStr;
    // The texts are copied when the screen is pushed; later edits on this form do not reach the
    // confirmation.
    confirm->descriptionStr = editDescription->text();
    confirm->sumStr = editSum->text();
    nav->pushViewController(confirm, true);
}

int AddBalanceViewController::numberOfRows(TableView *)
{
    return int(depositeTemplates.size());
}

TableViewCell *AddBalanceViewController::cellForRow(TableView *table, int row)
{
    auto *cell = table->dequeueReusableCell<SavedCard2ViewCell>(cellCardReuseIdentifier, row);
    cell->cardName->setText(depositeTemplates.at(row).name);
    return cell;
}

QList<SwipeAction> AddBalanceViewController::trailingSwipeActions(TableView *, int)
{
    // The single destructive action has no title and a white 30×30 trash image. Its tap reaches
    // askToDelete through swipeActionTriggered.
    return {{QString(), SwipeAction::Style::Destructive, QStringLiteral("trash"), QSizeF(30, 30), QColor(Qt::white)}};
}

void AddBalanceViewController::askToDelete(int row)
{
    if (row < 0 || row >= depositeTemplates.size())
        return;
    // The template is copied, so the alert callback still holds it if the list changes while the
    // alert is open.
    const DepositeTemplate chosen = depositeTemplates.at(row);
    const QString name = chosen.name;
    QPointer<AddBalanceViewController> self(this);
    showAlert(this, QStringLiteral("Внимание"), QStringLiteral("Удалить карту ") + name + QStringLiteral(" для пополнения?"),
              {{QStringLiteral("Да"), AlertController::Style::Destructive}, {QStringLiteral("Нет"), AlertController::Style::Default}},
              [self, row, chosen](const QString &title) {
                  if (!self)
                      return;
                  // The answer is matched by button title. Any other answer just reloads the table
                  // with the list unchanged.
                  if (title == QStringLiteral("Да"))
                      self->deleteTemplate(row, chosen);
                  else
                      self->tableView->reloadData();
              });
}

void AddBalanceViewController::deleteTemplate(int row, const DepositeTemplate &depositeTemplate)
{
    AppContext &ctx = context();
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("deposits delete deposit"));
    QPointer<AddBalanceViewController> self(this);
    // The id is what removeDeleted later matches on, so a shifted row cannot remove the wrong
    // card.
    const QString templateId = depositeTemplate.id;
    ApiPay::request(
        ctx, APIRouter::murvoDeleteDepositeTemplates(templateId), true,
        [self, row, templateId] {
            if (self)
                self->removeDeleted(row, templateId);
        },
        [self, &ctx](const QString &message) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("deleteDepositeTemplate: ") + message);
            if (!self)
                return;
            // On failure the card stays in the list; the message is shown as a toast and the table
            // redrawn.
            makeToast(self, message);
            self->tableView->reloadData();
        });
}

// The row captured at the swipe, as long as it still shows the deleted card: another
// deletion answered first may have moved the rows up, and the list must not lose a card
// the backend still has.
void AddBalanceViewController::removeDeleted(int row, const QString &templateId)
{
    const auto holdsDeleted = [this, &templateId](int i) {
        return i >= 0 && i < depositeTemplates.size() && QString(depositeTemplates.at(i).id) == templateId;
    };
    int at = row;
    // Example: rows are [A, B, C], and B (row 1) and C (row 2) are deleted. If B's answer comes
    // first, the list becomes [A, C]. C's captured row 2 is then out of range, so the search finds
    // C at index 1.
    if (!holdsDeleted(at)) {
        at = -1;
        for (int i = 0; i < depositeTemplates.size() && at < 0; ++i) {
            if (holdsDeleted(i))
                at = i;
        }
    }
    // If the id is no longer in the list, nothing is removed, and the table is only redrawn.
    if (at >= 0)
        depositeTemplates.removeAt(at);
    tableView->reloadData();
}
