/*
 * Confirms adding a chip with an SMS code. The screen makes one lowercase uuid when created;
 * viewDidLoad asks for a code under that uuid, and onConfirm sends the code, the chip and the uuid
 * in the add request. While the request is out the phase is Adding and the form is locked. Success
 * sets both default limits and shows an alert whose OK leads back to the cards list; failure
 * unlocks the form and shows a toast. cardNumber has to be set before the tap.
 */
#include "ConfirmAddCardViewController.h"

#include "AddCard2ViewController.h"
#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "SettingsKeys.h"

#include <QPointer>
#include <QUuid>

ConfirmAddCardViewController::ConfirmAddCardViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent), uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())
{
    editCode = addOutlet<TextField>(QStringLiteral("editCode"));
    editCode->setPlaceholder(QStringLiteral("Код из SMS"));
    editCode->setKeyboard(QStringLiteral("number"));
    editCode->setFilter(TextField::digitsOnly());
    lblCodeSent = addOutlet<Label>(QStringLiteral("lblCodeSent"));
    lblCodeSent->setText(QStringLiteral("Мы отправили SMS с кодом подтверждения на номер вашей учётной записи"));
    btnConfirm = addOutlet<Button>(QStringLiteral("btnConfirm"));
    btnConfirm->setTitle(QStringLiteral("Подтвердить"));
    btnConfirm->setBackgroundColor(QColor(QStringLiteral("#155DC6")));
    btnConfirm->setCornerRadius(AddCard2ViewController::buttonHeight() / 2);
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    loading->setHidden(true);

    connect(btnConfirm, &Button::tapped, this, &ConfirmAddCardViewController::onConfirm);
    connect(editCode, &TextField::returnPressed, editCode, &TextField::endEditing);
}

void ConfirmAddCardViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Код подтверждения"));
    // A view loads once per screen: one SMS per confirmation screen.
    ApiPay::send(context(), APIRouter::murvoSendAccessCode(context().store().text(Keys::UserPhoneId),
                                                          QStringLiteral("CREATE_CARD"), uuid));
}

// The one place the busy state is decided: a second tap cannot add the chip twice.
void ConfirmAddCardViewController::setPhase(Phase phase)
{
    m_phase = phase;
    const bool waiting = phase == Phase::Adding;
    // Only Idle enables the form; Added keeps it locked, so a chip already added cannot be
    // confirmed again.
    btnConfirm->setEnabled(phase == Phase::Idle);
    editCode->setEnabled(phase == Phase::Idle);
    loading->setHidden(!waiting);
    if (waiting)
        loading->startAnimating();
    else
        loading->stopAnimating();
}

void ConfirmAddCardViewController::onConfirm()
{
    if (m_phase != Phase::Idle)
        return;
    AppContext &ctx = context();
    // The click is counted even when the code is empty and nothing gets sent.
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("card add add confirm"));
    const QString code = editCode->text();
    if (code.isEmpty())
        return;
    endEditing();
    setPhase(Phase::Adding);
    QPointer<ConfirmAddCardViewController> self(this);
    // Copied into the callback, so the limits still reach the right chip after the screen is gone.
    const QString chip = cardNumber;
    ApiPay::request(
        ctx, APIRouter::murvoAddCard(ctx.store().text(Keys::UserAccountId), code, chip, uuid), true,
        [self, &ctx, chip] {
            // The chip is added whether or not anybody still looks: it gets its limits anyway.
            for (const QString &type : {QStringLiteral("DEBIT_DAY_LIMIT"), QStringLiteral("DEBIT_MONTH_LIMIT")}) {
                // Each limit request goes out on its own. Success does nothing and failure only
                // reaches the stats, so one limit can end up set without the other.
                ApiPay::request(ctx, APIRouter::murvoSetCardLimit(chip, type, defaultLimit), true, [] {},
                                [&ctx](const QString &error) {
                                    ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("setCardLimit: ") + error);
                                });
            }
            if (self)
                self->showAdded();
        },
        [self, &ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("addCard: ") + error);
            if (!self)
                return;
            self->setPhase(Phase::Idle);
            makeToast(self, error);
        });
}

void ConfirmAddCardViewController::showAdded()
{
    setPhase(Phase::Added);
    QPointer<ConfirmAddCardViewController> self(this);
    showAlert(this, QStringLiteral("NFC-чип успешно добавлен в вашу учётную запись!"),
              QStringLiteral("Теперь Вы можете пополнить его баланс в приложении и совершать бесконтактные покупки."),
              {{QStringLiteral("OK")}}, [self](const QString &) {
                  if (self)
                      self->backToCards();
              });
}

// Two levels down is the cards list (under the entry screen); a shallower stack goes to
// its root rather than nowhere.
void ConfirmAddCardViewController::backToCards()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    const qsizetype here = stack.indexOf(this);
    // Example: a stack of list, entry, confirm puts this at 2 and pops to the list at 0. At index
    // 0 or 1, or when this is not found (-1), the root is shown.
    if (here >= 2)
        nav->popToViewController(stack.at(here - 2), true);
    else
        nav->popToRootViewController(true);
}
