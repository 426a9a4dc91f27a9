/*
 * Takes the phone number through a masked field, then fetches a simple token and looks the account
 * up by number; the answer picks the next screen. A found account triggers an SMS and pushes the
 * code screen. A not-found answer pushes registration, and no answer keeps the user here with a
 * connection error. One error label serves both the incomplete-number and the connection message.
 */
#include "InputNumberViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "InputCodeViewController.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "PhoneFormatting.h"
#include "RegisterAccountViewController.h"
#include "SettingsKeys.h"
#include "ShowWaiting.h"
#include "SignInColors.h"
#include "SignInLogging.h"

#include <QPointer>
#include <QUuid>

namespace {
// Length of a fully typed number as the mask shows it; shorter text means digits are still
// missing.
constexpr int completeLength = 15;
const QString incompleteNumberText = QStringLiteral("Введите номер мобильного телефона полностью: 10 цифр после +7");
const QString noConnectionText =
    QStringLiteral("Нет связи с сервером. Проверьте подключение к интернету и попробуйте ещё раз");
} // namespace

InputNumberViewController::InputNumberViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    editPhoneNumber = addOutlet<TextField>(QStringLiteral("editPhoneNumber"));
    editPhoneNumber->setPlaceholder(QStringLiteral("(900) 000 00 00"));
    editPhoneNumber->setKeyboard(QStringLiteral("number"));
    btnLogin = addOutlet<Button>(QStringLiteral("btnLogin"));
    setDefaultButton(btnLogin);
    btnLogin->setTitle(QStringLiteral("Получить код"));
    errorText = addOutlet<Label>(QStringLiteral("errorText"));
    errorText->setText(incompleteNumberText);
    errorText->setHidden(true);
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    loading->setHidden(true);
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));

    connect(btnLogin, &Button::tapped, this, &InputNumberViewController::onNext);
    connect(btnBack, &Button::tapped, this, &InputNumberViewController::onBack);
    connect(editPhoneNumber, &TextField::returnPressed, editPhoneNumber, &TextField::endEditing);
}

void InputNumberViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Вход в учетную запись"));
    editPhoneNumber->setFilter([this](const QString &current, int position, int removed, const QString &replacement) {
        return phoneFieldChange(current, position, removed, replacement);
    });
    paintLogin(false);
    btnLogin->setCornerRadius(SignInColors::buttonHeight / 2);
}

bool InputNumberViewController::phoneFieldChange(const QString &current, int position, int removed,
                                                 const QString &replacement)
{
    // The filter receives the edit as a range plus its replacement, so the would-be text is built
    // here first and then reformatted through the mask.
    QString edited = current;
    edited.replace(position, removed, replacement);
    const QString shown = formatByMask(phoneMask, current, phoneFieldInput(current, edited));
    editPhoneNumber->setText(shown);
    // Completeness is judged on the masked text, the same length test onNext applies.
    const bool complete = shown.size() >= completeLength;
    showError(complete ? QString() : incompleteNumberText);
    paintLogin(complete);
    // The mask has written the text itself.
    return false;
}

// One label for both troubles: an incomplete number and a backend out of reach.
void InputNumberViewController::showError(const QString &text)
{
    // Only a non-empty text replaces the label's message; an empty one just hides the label and
    // leaves the old text in it.
    if (!text.isEmpty())
        errorText->setText(text);
    errorText->setHidden(text.isEmpty());
}

void InputNumberViewController::paintLogin(bool ready)
{
    btnLogin->setBackgroundColor(ready ? SignInColors::systemBlue : SignInColors::lightGray);
}

void InputNumberViewController::setBusy(bool busy)
{
    showWaiting(btnLogin, loading, busy);
}

void InputNumberViewController::onNext()
{
    endEditing();
    const QString text = editPhoneNumber->text();
    // The field holds the masked text, so this length counts the mask's characters too.
    if (text.size() < completeLength) {
        showError(incompleteNumberText);
        paintLogin(false);
        return;
    }
    AppContext &ctx = context();
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("registration enter phone"));
    showError(QString());
    paintLogin(true);
    // Only the digits are stored. The lookup below and the code screen read them back from the
    // store.
    ctx.store().setString(Keys::UserPhoneId, phoneDigits(text));
    setBusy(true);

    QPointer<InputNumberViewController> self(this);
    OAuthHelper::getToken1(
        ctx,
        [self] {
            // getToken1 has already stored the simple token by the time this runs.
            if (self)
                self->lookUpAccount();
        },
        [self, &ctx](const QString &message) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getToken1: ") + message);
            // A failed token request only clears the busy state; no message is shown.
            if (self)
                self->setBusy(false);
        });
}

void InputNumberViewController::lookUpAccount()
{
    AppContext &ctx = context();
    const QString phone = ctx.store().text(Keys::UserPhoneId);
    // The first answer only goes to the log; the second one decides.
    ApiPay::send(ctx, APIRouter::murvoGetAccountByPhone(phone));
    QPointer<InputNumberViewController> self(this);
    ApiPay::requestAccount(
        ctx, APIRouter::murvoGetAccountByPhone(phone),
        [self, &ctx](const Account &account) {
            if (!self)
                return;
            SettingsStore &store = ctx.store();
            store.setString(Keys::UserAccountId, QString::number(account.id));
            // Each SMS request carries a fresh lowercase UUID without braces.
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            ApiPay::send(ctx, APIRouter::murvoSendAccessCode(store.text(Keys::UserPhoneId),
                                                            QStringLiteral("CS_NEW_PASSWORD"), uuid));
            // Busy is cleared after the SMS request is sent, and the push does not depend on that
            // request's answer.
            self->setBusy(false);
            if (NavigationController *nav = self->navigationController())
                nav->pushViewController(new InputCodeViewController(ctx), true);
        },
        [self, &ctx](const QString &message) {
            // The backend answered but named no account for this number.
            qCInfo(lcSignin).noquote() << "no account for the number, on to registration:" << message;
            if (!self)
                return;
            self->setBusy(false);
            if (NavigationController *nav = self->navigationController())
                nav->pushViewController(new RegisterAccountViewController(ctx), true);
        },
        // No answer says nothing about the account: registering an existing user would
        // only end in a refused SMS, so the user tries again from here.
        [self](const QString &message) {
            qCInfo(lcSignin).noquote() << "account lookup got no answer:" << message;
            if (!self)
                return;
            self->setBusy(false);
            self->showError(noConnectionText);
        });
}

void InputNumberViewController::onBack()
{
    // Pops this screen; without a navigation stack nothing happens.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
