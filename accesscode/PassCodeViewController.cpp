/*
 * Builds the access-code screen in code and reacts to its outcome. The constructor creates the
 * prompt area, a keypad of ten digit buttons plus a delete button, and the MBSPasswordView that
 * joins the two. viewDidLoad then switches to change mode when asked, registers this controller as
 * the delegate and starts entry with the stored biometrics setting. The delegate callbacks log
 * rejected attempts with the digits masked. The screen closes on a match or on a successful
 * authentication, and a failed authentication falls back to code entry.
 */
#include "PassCodeViewController.h"

#include "AccessCodeLogging.h"
#include "AppContext.h"
#include "MBSBodyPasswordView.h"
#include "MBSButton.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "NavigationController.h"

PassCodeViewController::PassCodeViewController(AppContext &context, bool changeCode, QObject *parent)
    : ViewController(context, parent), m_changeCode(changeCode)
{
    // The layout: the prompt area over the keypad, both inside the access-code view.
    m_topView = addOutlet<MBSTopPasswordView>(QStringLiteral("topView"), context);
    m_lblPasswordRequest = addOutlet<Label>(QStringLiteral("lblPasswordRequest"));
    // The top view writes its prompts into this label.
    m_topView->setLblPasswordRequest(m_lblPasswordRequest);

    m_bodyView = addOutlet<MBSBodyPasswordView>(QStringLiteral("bodyView"), context);
    // The buttons are made in digit order, so an index into m_digitButtons equals the digit;
    // digitButton(int) relies on that.
    for (int digit = 0; digit <= 9; ++digit) {
        auto *button = addOutlet<MBSButton>(QStringLiteral("btn%1").arg(digit));
        button->setTitle(QString::number(digit));
        // With m_bodyView as the connection's context, the connection is dropped when the body
        // view is destroyed; the lambda passes the tapped button itself.
        connect(button, &Button::tapped, m_bodyView, [this, button] { m_bodyView->selected(button); });
        m_digitButtons.append(button);
    }
    m_bodyView->setButtons(m_digitButtons);
    m_btnDelete = addOutlet<Button>(QStringLiteral("btnDelete"));
    m_btnDelete->setTag(MBSBodyPasswordView::deleteButtonTag);
    m_btnDelete->setTitle(QStringLiteral("⌫"));
    m_btnDelete->setBackgroundColor(Qt::transparent);
    m_btnDelete->setTitleColor(Qt::white);
    // The delete button is left out of the list given to setButtons; it joins bodyView only as a
    // subview and reaches it through backspace.
    connect(m_btnDelete, &Button::tapped, m_bodyView, [this] { m_bodyView->backspace(m_btnDelete); });
    m_bodyView->addSubview(m_btnDelete);

    // Created last, because it needs the top and body views that were built above.
    m_passwordVIew = addOutlet<MBSPasswordView>(QStringLiteral("passwordVIew"), context, m_topView, m_bodyView);
    m_passwordVIew->setBackgroundColor(QColor(45, 62, 82));

    // No title, no back button, no cancel: the screen closes only on an accepted code.
    setHidesBackButton(true);
}

QList<QObject *> PassCodeViewController::digitButtonObjects() const
{
    QList<QObject *> out;
    for (MBSButton *b : m_digitButtons)
        out.append(b);
    return out;
}

void PassCodeViewController::viewDidLoad()
{
    // Change mode is chosen before the delegate is set and entry starts, so the first prompt is
    // already the one for changing the code.
    if (m_changeCode)
        m_passwordVIew->changePassword();
    m_passwordVIew->setDelegate(this);
    m_passwordVIew->start(MBSPasswordViewType::isBiometricsActivate(context().store()));
}

void PassCodeViewController::passwordInvalid(const InvalidPasswordResult &result)
{
    // The digits stay out of the log: only how many there were.
    switch (result.kind()) {
    case InvalidPasswordResult::Case::loginPassword:
        qCInfo(lcAccessCode).noquote() << "Wrong password when login:" << maskedListNotation(result.values());
        break;
    case InvalidPasswordResult::Case::registerPassword:
        qCInfo(lcAccessCode).noquote() << "Wrong p(assword when try to confirm the first password provided."
                                       << maskedListNotation(result.values());
        break;
    case InvalidPasswordResult::Case::biometrics:
        qCInfo(lcAccessCode).noquote() << "Biometrics failed";
        break;
    }
}

// The values are ignored; a match alone is enough to close the screen.
void PassCodeViewController::passwordMatched(const QStringList &)
{
    close();
}

void PassCodeViewController::authenticationFinished(const MBSPasswordResult<QStringList> &result)
{
    if (result.isSuccess()) {
        qCInfo(lcAccessCode).noquote() << "Authenticated by password and biometrics. Password:"
                                       << maskedListNotation(result.value().value_or(QStringList()));
        close();
        return;
    }
    const auto &error = result.errorValue();
    // The space and the description are added only when an error exists, giving "Error to
    // authenticate: <description>", or "Error to authenticate:" when there is none.
    qCInfo(lcAccessCode).noquote() << QStringLiteral("Error to authenticate:%1")
                                          .arg(error ? QLatin1Char(' ') + error->localizedDescription() : QString());
    // Without the biometric check the code alone opens the app.
    m_passwordVIew->resumePasswordEntry();
}

void PassCodeViewController::close()
{
    // The screen sits at the root of the stack that was presented; that stack goes.
    ViewController *presented = this;
    // When nothing presented this controller directly, the enclosing navigation controller is
    // dismissed instead, if there is one; otherwise the controller dismisses itself.
    if (!presentingViewController()) {
        if (NavigationController *nav = navigationController())
            presented = nav;
    }
    presented->dismiss(false);
}
