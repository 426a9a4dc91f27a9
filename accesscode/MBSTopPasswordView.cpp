#include "MBSTopPasswordView.h"

#include "AppContext.h"
#include "PasswordHash.h"
#include "PasswordStorage.h"

#include <chrono>

MBSTopPasswordView::MBSTopPasswordView(const QString &name, QObject *parent, AppContext &context)
    : View(name, parent),
      m_context(context),
      m_currentPassword(QStringLiteral("Пожалуйста введите Ваш 4-значный Код Доступа к приложению:")),
      m_requestPassword(m_currentPassword),
      m_newPassword(QStringLiteral("Пожалуйста придумайте и установите 4-значный Код Доступа к приложению. ")),
      m_confirmNewPassword(QStringLiteral("Пожалуйста подтвердите Ваш 4-значный Код Доступа к приложению:")),
      m_tryAgainIn(QStringLiteral("Попробуйте снова")),
      m_dotColor(Qt::white),
      m_errorBackgroundColor(QColor(231, 76, 60)),
      m_labelColor(Qt::white),
      m_font(QStringLiteral("Helvetica"), 32)
{
    setBackgroundColor(QColor(45, 62, 82));
}

void MBSTopPasswordView::setLblPasswordRequest(Label *label)
{
    m_label = label;
    if (!label)
        return;
    label->setTextColor(m_labelColor);
    // Nothing has set a prompt yet: the view starts out choosing a code.
    label->setText(m_newPassword);
}

void MBSTopPasswordView::setDotColor(const QColor &color)
{
    m_dotColor = color;
    emit appearanceChanged();
}

void MBSTopPasswordView::setErrorBackgroundColor(const QColor &color)
{
    m_errorBackgroundColor = color;
    emit appearanceChanged();
}

void MBSTopPasswordView::setLabelColor(const QColor &color)
{
    m_labelColor = color;
    if (m_label)
        m_label->setTextColor(color);
    emit appearanceChanged();
}

void MBSTopPasswordView::setFont(const QFont &font)
{
    // The label's font is this one: the view binds it.
    m_font = font;
    emit appearanceChanged();
}

void MBSTopPasswordView::setNewPassword(const QString &text)
{
    m_newPassword = text;
    setPrompt(text);
}

void MBSTopPasswordView::setViewState(ViewState state)
{
    m_viewState = state;
    emit viewStateChanged();
    enterState();
}

void MBSTopPasswordView::enterState()
{
    switch (m_viewState) {
    case ViewState::login:
        m_isConfirmationMode = true;
        setPrompt(m_requestPassword);
        break;
    case ViewState::confirmation:
        m_context.scheduler().singleShot(std::chrono::milliseconds(k_stateDelay), this, [this] {
            switchPrompt();
            removeAllDots();
        });
        break;
    case ViewState::validatePassword:
        checkPassword();
        break;
    case ViewState::newPassword:
        removeAllDots();
        resetValues();
        m_isConfirmationMode = false;
        setPrompt(m_newPassword);
        break;
    case ViewState::passwordInvalid:
        handleMismatch();
        break;
    case ViewState::passwordMatch:
        if (auto *d = delegate())
            d->passwordMatched(m_passwordValues);
        break;
    case ViewState::changePasswordRequest:
        m_isConfirmationMode = true;
        setPrompt(m_currentPassword);
        break;
    case ViewState::changePasswordNewPassword:
        m_isConfirmationMode = false;
        m_changeExistingPassword = false;
        m_passwordRegistered.reset();
        removeAllDots();
        resetValues();
        setPrompt(m_newPassword);
        break;
    }
}

void MBSTopPasswordView::resetValues()
{
    removeAllDots();
    if (m_passwordRegistered) {
        m_confirmationValues.clear();
    } else {
        m_passwordValues.clear();
        m_confirmationValues.clear();
    }
}

void MBSTopPasswordView::setStateLater(ViewState state, std::function<void()> completion)
{
    m_context.scheduler().singleShot(std::chrono::milliseconds(k_stateDelay), this,
                                     [this, state, completion = std::move(completion)] {
                                         setViewState(state);
                                         if (completion)
                                             completion();
                                     });
}

void MBSTopPasswordView::switchPrompt()
{
    if (m_viewState == ViewState::changePasswordRequest) {
        m_isConfirmationMode = false;
        setPrompt(m_newPassword);
    } else if (!m_isConfirmationMode) {
        m_isConfirmationMode = true;
        setPrompt(m_confirmNewPassword);
    } else {
        m_isConfirmationMode = false;
        setPrompt(m_newPassword);
    }
}

void MBSTopPasswordView::loadRegisteredPassword()
{
    if (!m_passwordRegistered)
        return;
    m_passwordValues = *m_passwordRegistered;
    setViewState(ViewState::login);
}

void MBSTopPasswordView::startPasswordChange()
{
    if (!m_changeExistingPassword || !m_passwordRegistered)
        return;
    m_passwordValues = *m_passwordRegistered;
    setViewState(ViewState::changePasswordRequest);
}

void MBSTopPasswordView::addDigit(const QString &digit)
{
    // Four dots: a complete code is being judged, and the pause after it swallows input.
    if (m_dotCount == m_passwordLenght)
        return;
    if (!m_isConfirmationMode) {
        m_passwordValues.append(digit);
        addDot();
        if (m_passwordValues.size() == m_passwordLenght)
            setViewState(ViewState::confirmation);
    } else {
        m_confirmationValues.append(digit);
        addDot();
        if (m_confirmationValues.size() == m_passwordLenght)
            setViewState(ViewState::validatePassword);
    }
}

void MBSTopPasswordView::removeLastDigit()
{
    if (m_dotCount == 0)
        return;
    // A complete code is already on its way to be judged; taking a digit back now would
    // leave a three-digit first entry that no repetition could ever match.
    if (m_dotCount == m_passwordLenght)
        return;
    --m_dotCount;
    m_dotRemovalAnimated = true;
    emit dotsChanged();
    QStringList &values = !m_isConfirmationMode && !m_passwordRegistered ? m_passwordValues : m_confirmationValues;
    if (!values.isEmpty())
        values.removeLast();
}

void MBSTopPasswordView::checkPassword()
{
    if (!PasswordHash::isRecord(m_passwordValues)) {
        passwordJudged(passwordMatches(m_passwordValues, m_confirmationValues));
        return;
    }
    // The stored code's key derivation takes tens of milliseconds: it runs off the main
    // thread while the four dots (which take no input) stay on screen.
    const QStringList record = m_passwordValues;
    const QStringList typed = m_confirmationValues;
    m_context.workRunner().run(this, [this, record, typed] {
        const bool matches = PasswordHash::verify(record, typed);
        PasswordHash::releaseThreadState();
        return [this, record, typed, matches] {
            // Only the entry that was sent off is judged by this answer.
            if (m_viewState == ViewState::validatePassword && m_passwordValues == record
                && m_confirmationValues == typed)
                passwordJudged(matches);
        };
    });
}

void MBSTopPasswordView::passwordJudged(bool matches)
{
    if (!matches) {
        setViewState(ViewState::passwordInvalid);
        return;
    }
    // The registered code is held in its stored form; once the digits are verified they
    // are the code, and that is what a match hands on.
    if (PasswordHash::isRecord(m_passwordValues))
        m_passwordValues = m_confirmationValues;
    if (m_changeExistingPassword)
        setStateLater(ViewState::changePasswordNewPassword);
    else
        setViewState(ViewState::passwordMatch);
}

void MBSTopPasswordView::handleMismatch()
{
    const QStringList typed = m_confirmationValues;
    if (!m_passwordRegistered) {
        setStateLater(ViewState::newPassword, [this, typed] { showInvalidPassword(typed, true); });
        return;
    }
    setStateLater(m_changeExistingPassword ? ViewState::changePasswordRequest : ViewState::login,
                  [this, typed] { showInvalidPassword(typed, false); });
}

void MBSTopPasswordView::showInvalidPassword(const QStringList &values, bool isRegister)
{
    removeAllDots();
    resetValues();
    m_context.haptics().vibrate();
    // The background itself keeps its colour; the flash is drawn over it and fades back.
    emit errorFlashed(m_errorBackgroundColor, k_errorFlashDuration);
    if (auto *d = delegate())
        d->passwordInvalid(isRegister ? InvalidPasswordResult::registerPassword(values)
                                      : InvalidPasswordResult::loginPassword(values));
}

void MBSTopPasswordView::restorePrompt()
{
    if (!m_passwordRegistered) {
        // Still choosing a code (a lockout after differing repetitions): the login prompt
        // would send the next four digits to a comparison with nothing, a sure failure.
        m_isConfirmationMode = false;
        setPrompt(m_newPassword);
        return;
    }
    m_isConfirmationMode = true;
    setPrompt(m_changeExistingPassword ? m_currentPassword : m_requestPassword);
}

void MBSTopPasswordView::setPrompt(const QString &text)
{
    if (m_label)
        m_label->setText(text);
}

void MBSTopPasswordView::addDot()
{
    if (!m_superview)
        qFatal("There is no superview. Please, add a superview to this view.");
    ++m_dotCount;
    m_dotRemovalAnimated = false;
    emit dotsChanged();
}

void MBSTopPasswordView::removeAllDots()
{
    if (m_dotCount == 0)
        return;
    m_dotCount = 0;
    m_dotRemovalAnimated = false;
    emit dotsChanged();
}
