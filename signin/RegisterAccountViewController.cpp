/*
 * Collects a new account's name, e-mail and SMS code, asks for that SMS once when the view loads,
 * and passes everything with the screen's uuid to the confirmation screen. Every field edit
 * re-checks that all six fields have text, turning Next blue and hiding the error label only then.
 * Keyboard events set the scroll view's bottom inset so the fields stay reachable.
 */
#include "RegisterAccountViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "ConfirmRegistrationViewController.h"
#include "NavigationController.h"
#include "PhoneFormatting.h"
#include "SettingsKeys.h"
#include "SignInColors.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>
#include <QUuid>

RegisterAccountViewController::RegisterAccountViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent), uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())
{
    // Shared set-up of each text field: its placeholder, the re-check after every edit, and Return
    // ending that field's editing.
    auto field = [this](const char *name, const QString &placeholder) {
        auto *f = addOutlet<TextField>(QString::fromLatin1(name));
        f->setPlaceholder(placeholder);
        connect(f, &TextField::edited, this, &RegisterAccountViewController::onChanged);
        connect(f, &TextField::returnPressed, f, &TextField::endEditing);
        return f;
    };
    scrollView = addOutlet<ScrollView>(QStringLiteral("scrollView"));
    editTel = field("editTel", QStringLiteral("Телефон"));
    // The number was chosen on the screen before; it is shown here, not typed again.
    editTel->setEnabled(false);
    editName = field("editName", QStringLiteral("Имя"));
    editLastname = field("editLastname", QStringLiteral("Фамилия"));
    editMiddlename = field("editMiddlename", QStringLiteral("Отчество"));
    editEmail = field("editEmail", QStringLiteral("Электронная почта"));
    editEmail->setKeyboard(QStringLiteral("email"));
    editCode = field("editCode", QStringLiteral("Код из SMS"));
    editCode->setKeyboard(QStringLiteral("number"));
    lblError = addOutlet<Label>(QStringLiteral("lblError"));
    lblError->setText(QStringLiteral("Заполните все поля: имя, фамилию, отчество, электронную почту и код из SMS"));
    lblError->setHidden(true);
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Далее"));
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));

    connect(btnNext, &Button::tapped, this, &RegisterAccountViewController::OnNext);
    connect(btnBack, &Button::tapped, this, &RegisterAccountViewController::onBack);
}

void RegisterAccountViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Регистрация"));
    // The same stored number is shown in the disabled field and sent with the SMS request below.
    const QString phone = context().store().text(Keys::UserPhoneId);
    editTel->setText(formatPhoneDisplay(phone));
    // A view loads once per screen, so one SMS per registration screen: coming back from
    // the confirmation does not ask for another.
    ApiPay::send(context(), APIRouter::murvoSendAccessCode(phone, QStringLiteral("CREATE_CS"), uuid));
    btnNext->setBackgroundColor(SignInColors::lightGray);
    btnNext->setCornerRadius(SignInColors::buttonHeight / 2);
}

bool RegisterAccountViewController::allFilled() const
{
    // The disabled phone field counts too, so an empty stored number keeps Next gray.
    for (const TextField *f : {editTel, editName, editLastname, editMiddlename, editCode, editEmail}) {
        if (f->text().isEmpty())
            return false;
    }
    return true;
}

void RegisterAccountViewController::onChanged()
{
    const bool filled = allFilled();
    lblError->setHidden(filled);
    btnNext->setBackgroundColor(filled ? SignInColors::systemBlue : SignInColors::lightGray);
}

void RegisterAccountViewController::OnNext()
{
    if (!allFilled()) {
        lblError->setHidden(false);
        btnNext->setBackgroundColor(SignInColors::lightGray);
        return;
    }
    // Editing ends before the field texts are copied and the screen is left.
    endEditing();
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("registration acc next"));
    auto *confirm = new ConfirmRegistrationViewController(context());
    confirm->name = editName->text();
    confirm->surname = editLastname->text();
    confirm->middlename = editMiddlename->text();
    confirm->email = editEmail->text();
    confirm->code = editCode->text();
    confirm->uuid = uuid;
    // Without a navigation controller nothing takes the new screen, so it is deleted here rather
    // than left behind.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(confirm, true);
    else
        delete confirm;
}

void RegisterAccountViewController::onBack()
{
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void RegisterAccountViewController::keyboardWillShow(double keyboardHeight)
{
    // Only the bottom inset changes; the other sides keep what they had.
    QMarginsF inset = scrollView->contentInset();
    inset.setBottom(keyboardHeight);
    scrollView->setContentInset(inset);
}

void RegisterAccountViewController::keyboardVisibilityChanged()
{
    QInputMethod *input = QGuiApplication::inputMethod();
    // The keyboard rectangle's height becomes the inset; a missing input method counts as a hidden
    // keyboard.
    if (input && input->isVisible())
        keyboardWillShow(input->keyboardRectangle().height());
    else
        keyboardWillHide();
}

void RegisterAccountViewController::keyboardWillHide()
{
    // Both insets go back to zero, the scroll indicators' too, which the showing path never sets.
    scrollView->setContentInset(QMarginsF());
    scrollView->setScrollIndicatorInsets(QMarginsF());
}
