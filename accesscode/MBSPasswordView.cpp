/*
 * Drives the access-code screen. The top view reports complete codes; this view stores a matched
 * code, runs the optional biometric step and reports to its delegate. Wrong codes count down a
 * stored allowance of three, and the last one locks the keypad, dims it and starts a one-second
 * tick that shows the time left. After 120 ticks the tick restores the allowance and reopens
 * input. The minutes key is stored, so a start that finds it locks again.
 */
#include "MBSPasswordView.h"

#include "AppContext.h"
#include "MBSAttempts.h"
#include "MBSBodyPasswordView.h"
#include "MBSTopPasswordView.h"
#include "PasswordStorage.h"

#include <chrono>

MBSPasswordView::MBSPasswordView(const QString &name, QObject *parent, AppContext &context,
                                 MBSTopPasswordView *topView, MBSBodyPasswordView *bodyView)
    : View(name, parent), m_context(context), m_topView(topView), m_bodyView(bodyView)
{
    if (!topView || !bodyView)
        qFatal("MBSPasswordView needs its top area and its keypad.");
    topView->setSuperview(this);
    topView->setDelegate(this);
    // The stored code, if any, must reach the top view before loadRegisteredPassword, which
    // switches to login only when a code is present.
    topView->setPasswordRegistered(loadStoredPassword(context.store()));
    topView->loadRegisteredPassword();
    bodyView->setDelegate(this);
    // Closed until start() has looked at the lockout.
    setInputEnabled(false);
}

MBSPasswordView::~MBSPasswordView()
{
    // The pending tick is cancelled and any background task ended, so neither outlives the view.
    if (m_timer)
        m_context.scheduler().cancel(*m_timer);
    endBackgroundTask();
}

void MBSPasswordView::setShakable(bool shakable)
{
    if (m_isShakable == shakable)
        return;
    m_isShakable = shakable;
    emit configurationChanged();
}

void MBSPasswordView::changePassword()
{
    m_topView->setChangeExistingPassword(true);
    m_topView->startPasswordChange();
}

void MBSPasswordView::start(bool enableBiometrics)
{
    // The lockout is checked before the flag is set; a stored code then starts the biometric step
    // at once, even while locked, and only when enableBiometrics is true.
    checkLockout();
    m_enableBiometricsAuthentication = enableBiometrics;
    if (const auto code = loadStoredPassword(m_context.store()))
        biometricStep(*code);
}

void MBSPasswordView::checkLockout()
{
    SettingsStore &store = m_context.store();
    // Any stored value of one or more locks the keypad; the stored number never sets the length.
    const auto minutes = store.integer(MBSAttempts::minutes);
    if (minutes && *minutes >= 1) {
        // Whatever time has passed, a lockout found at start runs its full length again.
        lock();
        return;
    }
    if (minutes) {
        // Never written by us; a keypad closed for good over it would lock the user out.
        store.remove(MBSAttempts::minutes);
        store.flush();
    }
    setInputEnabled(true);
    // Without a lockout the allowance goes back to three on every start, so failures from before a
    // restart are forgotten.
    store.setInteger(MBSAttempts::quantity, allowance);
    store.flush();
}

void MBSPasswordView::registerFailure()
{
    SettingsStore &store = m_context.store();
    const auto quantity = store.integer(MBSAttempts::quantity);
    bool lockNow = false;
    // A missing quantity counts as the full allowance, so the first failure stores 2.
    if (quantity) {
        store.setInteger(MBSAttempts::quantity, *quantity - 1);
        store.flush();
        // Stored 3 becomes 2 and 2 becomes 1 without locking; stored 1 becomes 0 and this third
        // failure locks.
        lockNow = *quantity == 1;
    } else {
        store.setInteger(MBSAttempts::quantity, allowance - 1);
        store.flush();
    }
    if (!lockNow)
        return;
    // The minutes key is written before locking, so a restart during the lockout locks again in
    // checkLockout.
    store.setInteger(MBSAttempts::minutes, lockoutMinutes);
    store.flush();
    lock();
}

void MBSPasswordView::lock()
{
    // Dimmed to 0.7 opacity; updateTimer restores 1.0 when the countdown ends.
    setAlpha(0.7);
    setInputEnabled(false);
    startLockoutTimer();
}

void MBSPasswordView::startLockoutTimer()
{
    // The countdown may go on for a while after the app leaves the screen.
    endBackgroundTask();
    m_backgroundTaskIdentifier = m_context.backgroundTasks().begin(QStringLiteral("MBSPasswordView lockout"));
    // A replaced timer must stop, or two would count down at once.
    if (m_timer)
        m_context.scheduler().cancel(*m_timer);
    scheduleTick();
    emit lockChanged();
}

void MBSPasswordView::scheduleTick()
{
    // Each tick schedules the next before counting down, so the final updateTimer cancels that
    // fresh timer, which also makes isLocked false.
    m_timer = m_context.scheduler().singleShot(std::chrono::seconds(1), this, [this] {
        scheduleTick();
        updateTimer();
    });
}

void MBSPasswordView::updateTimer()
{
    // m_count starts at 120 and is reset after each lockout, so the 120th tick ends it.
    m_count -= 1;
    if (m_count < 1) {
        m_topView->restorePrompt();
        SettingsStore &store = m_context.store();
        store.setInteger(MBSAttempts::quantity, allowance);
        store.flush();
        store.remove(MBSAttempts::minutes);
        store.flush();
        setInputEnabled(true);
        setAlpha(1.0);
        if (m_timer)
            m_context.scheduler().cancel(*m_timer);
        m_timer.reset();
        m_count = lockoutSeconds;
        endBackgroundTask();
        emit lockChanged();
        return;
    }
    if (Label *label = m_topView->lblPasswordRequest()) {
        // With m_count 75 this shows the try-again text and then 01:15; the leading 0 is fixed
        // text, which holds only while the count stays under ten minutes.
        label->setText(QStringLiteral("%1 0%2:%3")
                           .arg(m_topView->tryAgainIn())
                           .arg(m_count / 60)
                           .arg(m_count % 60, 2, 10, QLatin1Char('0')));
    }
}

void MBSPasswordView::biometricStep(const QStringList &code)
{
    if (!m_enableBiometricsAuthentication)
        return;
    // The weak pointer guards the callback, which may arrive after the view is gone.
    QPointer<MBSPasswordView> self(this);
    authenticate(m_titleToRequestAuthentication, [self, code](const MBSPasswordResult<bool> &result) {
        if (!self)
            return;
        if (result.isSuccess()) {
            if (auto *d = self->delegate())
                d->authenticationFinished(MBSPasswordResult<QStringList>::success(code));
            return;
        }
        const auto error = result.errorValue();
        if (error)
            self->handleBiometricError(*error);
        // Any failure, with or without an error, turns the biometric step off, so a later match
        // goes straight to passwordMatched; the delegate still gets the error.
        self->m_enableBiometricsAuthentication = false;
        if (auto *d = self->delegate())
            d->authenticationFinished(MBSPasswordResult<QStringList>::error(error));
    });
}

void MBSPasswordView::handleBiometricError(const AuthenticationError &error)
{
    if (!error.isLocalAuthentication())
        return;
    // Only a failed check or a biometric lockout is reported as an invalid attempt; other codes
    // are not, and none of them counts toward registerFailure.
    if (error.code() != AuthenticationError::authenticationFailed && error.code() != AuthenticationError::biometryLockout)
        return;
    if (auto *d = delegate())
        d->passwordInvalid(InvalidPasswordResult::biometrics());
}

void MBSPasswordView::resumePasswordEntry()
{
    if (isLocked())
        return;
    if (m_topView->viewState() == MBSTopPasswordView::ViewState::passwordMatch) {
        // The code matched before the biometric step gave up: ask for it again, now stored.
        m_topView->setPasswordRegistered(loadStoredPassword(m_context.store()));
        m_topView->resetValues();
        m_topView->loadRegisteredPassword();
    }
    setInputEnabled(true);
}

void MBSPasswordView::shake()
{
    emit shakeStarted();
}

QVariantList MBSPasswordView::shakeValues() const
{
    // The offsets shrink toward 0, so the view ends where it started.
    return {-20, 20, -20, 20, -10, 10, -5, 5, 0};
}

void MBSPasswordView::passwordInvalid(const InvalidPasswordResult &result)
{
    // The delegate hears first and the failure is counted last, so on the third failure the lock
    // comes after the shake has started.
    if (auto *d = delegate())
        d->passwordInvalid(result);
    if (m_isShakable)
        shake();
    registerFailure();
}

void MBSPasswordView::passwordMatched(const QStringList &values)
{
    // The code is saved before any biometric step, and input stays closed until
    // resumePasswordEntry reopens it.
    saveStoredPassword(m_context, values);
    setInputEnabled(false);
    if (!m_enableBiometricsAuthentication) {
        if (auto *d = delegate())
            d->passwordMatched(values);
        return;
    }
    biometricStep(values);
}

void MBSPasswordView::digitEntered(const QString &digit)
{
    m_topView->addDigit(digit);
}

void MBSPasswordView::backspacePressed()
{
    m_topView->removeLastDigit();
}

Biometrics &MBSPasswordView::authenticationService() const
{
    return m_context.biometrics();
}

void MBSPasswordView::setInputEnabled(bool enabled)
{
    m_topView->setUserInteractionEnabled(enabled);
    m_bodyView->setUserInteractionEnabled(enabled);
}

void MBSPasswordView::endBackgroundTask()
{
    // std::exchange clears the id before ending it, so a second call does nothing.
    if (m_backgroundTaskIdentifier)
        m_context.backgroundTasks().end(*std::exchange(m_backgroundTaskIdentifier, std::nullopt));
}
