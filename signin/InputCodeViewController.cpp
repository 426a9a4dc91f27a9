/*
 * Asks for the SMS code of an existing account and hands it to the sign-in chain. The field
 * accepts digits only, and any edit hides the error and repaints the button as ready. A code that
 * does not parse, or that fails sign-in, shows the error and greys the button. A flag held for the
 * length of the chain drops further taps.
 */
#include "InputCodeViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "PhoneFormatting.h"
#include "SettingsKeys.h"
#include "ShowWaiting.h"
#include "SignInColors.h"

#include <QPointer>

InputCodeViewController::InputCodeViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    lblTitle = addOutlet<Label>(QStringLiteral("lblTitle"));
    editCode = addOutlet<TextField>(QStringLiteral("editCode"));
    editCode->setPlaceholder(QStringLiteral("Код из SMS"));
    editCode->setKeyboard(QStringLiteral("number"));
    lblErrorText = addOutlet<Label>(QStringLiteral("lblErrorText"));
    // After a few wrong tries the server takes the code back, and retyping it cannot help.
    lblErrorText->setText(QStringLiteral("Код не подошёл. Проверьте цифры из SMS или вернитесь назад и запросите новый код"));
    lblErrorText->setHidden(true);
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    btnNext->setTitle(QStringLiteral("Войти"));
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    loading->setHidden(true);
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));

    connect(btnNext, &Button::tapped, this, &InputCodeViewController::onNext);
    connect(btnBack, &Button::tapped, this, &InputCodeViewController::onBack);
    connect(editCode, &TextField::returnPressed, editCode, &TextField::endEditing);
}

void InputCodeViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Код подтверждения"));
    lblTitle->setText(QStringLiteral("На указанный вами номер ")
                      + formatPhoneDisplay(context().store().text(Keys::UserPhoneId))
                      + QStringLiteral(" отправлено SMS от Dunmark с кодом подтверждения."));
    // The filter hides the error and recolours the button before it checks the replacement, so
    // even a rejected edit does both. A paste of "12a" is refused as a whole.
    editCode->setFilter([this](const QString &, int, int, const QString &replacement) {
        lblErrorText->setHidden(true);
        btnNext->setBackgroundColor(SignInColors::systemBlue);
        for (const QChar c : replacement) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    });
    // Grey until the first edit, when the filter turns it blue.
    btnNext->setBackgroundColor(SignInColors::lightGray);
    btnNext->setCornerRadius(SignInColors::buttonHeight / 2);
}

void InputCodeViewController::refuse()
{
    btnNext->setBackgroundColor(SignInColors::lightGray);
    lblErrorText->setHidden(false);
}

void InputCodeViewController::onNext()
{
    if (m_signingIn)
        return;
    endEditing();
    const auto code = parseConfirmationCode(editCode->text());
    // A missing, zero or negative code is refused locally, without any request.
    if (!code || *code < 1) {
        refuse();
        return;
    }
    AppContext &ctx = context();
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("autorization check code"));
    // Set before the chain starts, so a tap during it returns at the guard above.
    setBusy(true);
    QPointer<InputCodeViewController> self(this);
    // Success replaces the whole window, this screen included; only failure comes back.
    OAuthHelper::step1(ctx, *code, [self, &ctx](const QString &message) {
        ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("OAuthHelper.step1: ") + message);
        if (!self)
            return;
        self->setBusy(false);
        // Whatever the message says, the user sees the fixed error text.
        self->refuse();
    });
}

void InputCodeViewController::setBusy(bool busy)
{
    m_signingIn = busy;
    showWaiting(btnNext, loading, busy);
}

void InputCodeViewController::onBack()
{
    // Pops this screen; without a navigation stack nothing happens.
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
