/*
 * Shows the registration details for a last check, then creates the account and signs in with the
 * same SMS code. Next registers first; on success it stores the account id and goes on to the
 * sign-in chain, and once registered, a retry skips straight to sign-in. A busy flag drops taps
 * while either request runs. Each asynchronous handler checks a QPointer before it touches the
 * screen.
 */
#include "ConfirmRegistrationViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "PhoneFormatting.h"
#include "SettingsKeys.h"
#include "ShowWaiting.h"
#include "SignInColors.h"

#include <QPointer>

namespace {

// The backend and the sign-in chain often fail without a word; an empty box would tell
// the user nothing.
const QString registrationFailed = QStringLiteral("Не удалось зарегистрироваться. Попробуйте ещё раз");
const QString signInFailed = QStringLiteral("Не удалось войти. Попробуйте ещё раз");

// Falls back to a fixed text when the backend sent an empty message: "" gives whenSilent, and any
// other message is returned unchanged.
QString noticeFor(const QString &message, const QString &whenSilent)
{
    return message.isEmpty() ? whenSilent : message;
}

} // namespace

ConfirmRegistrationViewController::ConfirmRegistrationViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    lblName = addOutlet<Label>(QStringLiteral("lblName"));
    lblSurname = addOutlet<Label>(QStringLiteral("lblSurname"));
    lblMiddleName = addOutlet<Label>(QStringLiteral("lblMiddleName"));
    lblEmail = addOutlet<Label>(QStringLiteral("lblEmail"));
    lblTel = addOutlet<Label>(QStringLiteral("lblTel"));
    lblCode = addOutlet<Label>(QStringLiteral("lblCode"));
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Зарегистрироваться"));
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Изменить данные"));
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    loading->setHidden(true);

    connect(btnNext, &Button::tapped, this, &ConfirmRegistrationViewController::onNext);
    connect(btnBack, &Button::tapped, this, &ConfirmRegistrationViewController::onBack);
}

void ConfirmRegistrationViewController::viewDidLoad()
{
    lblName->setText(name);
    lblSurname->setText(surname);
    lblMiddleName->setText(middlename);
    lblEmail->setText(email);
    lblCode->setText(code);
    lblTel->setText(formatPhoneDisplay(context().store().text(Keys::UserPhoneId)));
    btnNext->setBackgroundColor(SignInColors::systemBlue);
    btnNext->setCornerRadius(SignInColors::buttonHeight / 2);
    btnBack->setBackgroundColor(SignInColors::backPink);
    setTitle(QStringLiteral("Регистрация"));
}

void ConfirmRegistrationViewController::onNext()
{
    if (m_busy)
        return;
    // After a successful registration, a retry must not register again; it only repeats the
    // sign-in.
    if (m_registered) {
        signIn();
        return;
    }
    AppContext &ctx = context();
    setBusy(true);
    QPointer<ConfirmRegistrationViewController> self(this);
    ApiPay::registerAccount(
        ctx, uuid, ctx.store().text(Keys::UserPhoneId), code, name, middlename, surname,
        [self, &ctx](const Account &account) {
            // A live screen stores the id itself in registered() and then continues to sign-in.
            if (self) {
                self->registered(account.id);
                return;
            }
            // The account exists now whether or not anyone is still looking.
            ctx.store().setString(Keys::UserAccountId, QString::number(account.id));
        },
        [self, &ctx](const QString &message) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("registerAccount: ") + message);
            if (!self)
                return;
            self->setBusy(false);
            // A message that mentions the confirmation code becomes a short fixed text. Any other
            // message is shown as it is, or the generic registration failure if it is empty.
            makeToast(self, message.contains(QStringLiteral("Код подтверждения"))
                                ? QStringLiteral("Неверный код подтверждения")
                                : noticeFor(message, registrationFailed));
        });
}

void ConfirmRegistrationViewController::registered(quint64 accountId)
{
    AppContext &ctx = context();
    m_registered = true;
    ctx.store().setString(Keys::UserAccountId, QString::number(accountId));
    ApiPay::sendStat(ctx, QStringLiteral("add email"), email);
    signIn();
}

void ConfirmRegistrationViewController::signIn()
{
    AppContext &ctx = context();
    const auto value = parseConfirmationCode(code);
    // A missing, zero or negative code stops before any request. Busy is cleared here because the
    // registration path reaches this point with it still set.
    if (!value || *value < 1) {
        setBusy(false);
        makeToast(this, QStringLiteral("Введите код"));
        return;
    }
    // Set again because a retry after registration comes here from onNext without having set busy.
    setBusy(true);
    QPointer<ConfirmRegistrationViewController> self(this);
    // Success replaces the whole window, this screen included; only failure comes back.
    OAuthHelper::step1(ctx, *value, [self, &ctx](const QString &message) {
        ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("OAuthHelper.step1: ") + message);
        if (!self)
            return;
        self->setBusy(false);
        makeToast(self, noticeFor(message, signInFailed));
    });
}

// Keeps the tap guard and the button-and-spinner display in step.
void ConfirmRegistrationViewController::setBusy(bool busy)
{
    m_busy = busy;
    showWaiting(btnNext, loading, busy);
}

void ConfirmRegistrationViewController::onBack()
{
    // Pops this screen off its stack; without a navigation stack the tap does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
