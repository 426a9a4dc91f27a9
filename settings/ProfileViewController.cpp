/*
 * Fills the profile tab's name and phone labels and signs the user out on request. viewDidLoad
 * shows any name stored on the device, then asks the server for account info and shows the answer
 * over it. Every showName call also sends the phone, full name and install identifier as
 * statistics. The exit button opens a confirmation alert whose destructive choice runs signOut.
 */
#include "ProfileViewController.h"

#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "BackendCookies.h"
#include "ColorFromHex.h"
#include "Navigator.h"
#include "SettingsKeys.h"

#include <QPointer>

namespace {
// The height the layout gives the button, so "half the height" rounds it fully.
constexpr double exitButtonHeight = 48;
// The alert callback receives the chosen button's title. Only a match with this text signs out,
// and Cancel does nothing.
const QString logoutTitle = QStringLiteral("Выйти");
} // namespace

ProfileViewController::ProfileViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    setTitle(QStringLiteral("Профиль"));
    // What the layout shows until a name is known.
    surname = addOutlet<Label>(QStringLiteral("surname"));
    surname->setText(QStringLiteral("—"));
    name = addOutlet<Label>(QStringLiteral("name"));
    name->setText(QStringLiteral("—"));
    middleName = addOutlet<Label>(QStringLiteral("middleName"));
    middleName->setText(QStringLiteral("—"));
    tel = addOutlet<Label>(QStringLiteral("tel"));
    tel->setText(QStringLiteral("—"));
    btnExit = addOutlet<Button>(QStringLiteral("btnExit"));
    btnExit->setTitle(QStringLiteral("Выйти из учётной записи"));
    connect(btnExit, &Button::tapped, this, &ProfileViewController::onLogout);
}

void ProfileViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Профиль"));
    // An unparsable colour falls back to a default QColor.
    btnExit->setBackgroundColor(colorFromHex(QStringLiteral("#FF3A79")).value_or(QColor()));
    btnExit->setCornerRadius(exitButtonHeight / 2);

    AppContext &ctx = context();
    // The stored name is shown at once, so the labels need not wait for the network; the server
    // answer then replaces it.
    if (const auto stored = UserInfo::load(ctx.store()))
        showName(stored->name, stored->surname, stored->middleName);
    // The reply may arrive after the controller is gone; QPointer is then null and the answer is
    // dropped.
    QPointer<ProfileViewController> self(this);
    ApiPay::requestRecord<UserInfoAnswer>(
        ctx, APIRouter::murvoGetAccountInfo(ctx.store().text(Keys::UserAccountId)), true,
        [self](const UserInfoAnswer &answer) {
            // Shown, not stored.
            if (self)
                self->showName(answer.firstName, answer.lastName, answer.middleName);
        },
        [&ctx](const QString &message) {
            // On failure only a statistic is sent, and the labels keep the stored name or the
            // dashes.
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("getUserAccountId: ") + message);
        });
}

// The parameters come in the order first name, surname, middle name. The labels and the full-name
// statistic put the surname first.
void ProfileViewController::showName(const QString &nameText, const QString &surnameText, const QString &middleNameText)
{
    AppContext &ctx = context();
    surname->setText(surnameText);
    name->setText(nameText);
    middleName->setText(middleNameText);
    // The stored phone has no country prefix.
    const QString phone = QStringLiteral("+7") + ctx.store().text(Keys::UserPhoneId);
    tel->setText(phone);
    ApiPay::sendStat(ctx, QStringLiteral("mobile info"), phone);
    ApiPay::sendStat(ctx, QStringLiteral("fio info"),
                     surnameText + QLatin1Char(' ') + nameText + QLatin1Char(' ') + middleNameText);
    ApiPay::sendStat(ctx, QStringLiteral("installId info"), getAppID(ctx.store()));
}

void ProfileViewController::onLogout()
{
    // Guards the alert callback against the controller being destroyed while the alert is open.
    QPointer<ProfileViewController> self(this);
    showAlert(this, QStringLiteral("Вы действительно хотите выйти из учётной записи?"),
              QStringLiteral("Приложение потеряет доступ к работе с этой учётной записью и счетами её NFC-чипов!\n\n"
                             "Все данные, помимо названий NFC-чипов, останутся в сохранности на наших серверах, "
                             "но получить к ним доступ можно только повторно авторизовавшись с использованием "
                             "телефона учётной записи."),
              {{QStringLiteral("Отмена"), AlertController::Style::Default}, {logoutTitle, AlertController::Style::Destructive}},
              [self](const QString &title) {
                  if (self && title == logoutTitle)
                      self->signOut();
              });
}

// The attempt counter and lockout, the chip names, the install identifier and the
// onboarding flag stay; the access code and the session go, and so does the
// authorization server's login session held in memory.
void ProfileViewController::signOut()
{
    // The click statistic goes first. Then the stored access code, the backend cookies and the
    // session are dropped, in that order.
    AppContext &ctx = context();
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), QStringLiteral("acc info logout"));
    navigator(ctx).removeStoredPassword();
    clearBackendCookies(ctx);
    resetSession(ctx, true);
}
