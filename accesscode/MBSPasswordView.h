#pragma once

#include <QtQml/qqmlregistration.h>

#include "MBSAuthenticatable.h"
#include "MBSBodyPasswordDelegate.h"
#include "MBSBodyPasswordView.h"
#include "MBSPasswordDelegate.h"
#include "MBSPasswordViewType.h"
#include "MBSTopPasswordDelegate.h"
#include "MBSTopPasswordView.h"
#include "Outlets.h"
#include "Scheduler.h"
#include "Shakable.h"
#include "WeakDelegate.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

class AppContext;

// The whole access-code view: joins the prompt area and the keypad, stores the code on a
// match, counts wrong codes and locks the keypad for two minutes after the third.
class MBSPasswordView : public View,
                        public MBSPasswordViewType,
                        public MBSTopPasswordDelegate,
                        public MBSBodyPasswordDelegate,
                        public Shakable,
                        public MBSAuthenticatable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("parts of the access-code screen")
    Q_PROPERTY(bool isShakable READ isShakable WRITE setShakable NOTIFY configurationChanged)
    Q_PROPERTY(bool locked READ isLocked NOTIFY lockChanged)
    // The shake: horizontal offsets in points, passed through linearly over the duration.
    Q_PROPERTY(QVariantList shakeValues READ shakeValues CONSTANT)
    Q_PROPERTY(int shakeDuration READ shakeDuration CONSTANT)
public:
    static constexpr int lockoutSeconds = 120;
    static constexpr int allowance = 3;
    static constexpr int lockoutMinutes = 2;

    MBSPasswordView(const QString &name, QObject *parent, AppContext &context, MBSTopPasswordView *topView,
                    MBSBodyPasswordView *bodyView);
    ~MBSPasswordView() override;

    MBSTopPasswordView *topView() const { return m_topView; }
    MBSBodyPasswordView *bodyView() const { return m_bodyView; }
    MBSPasswordDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(MBSPasswordDelegate *delegate) { m_delegate.set(delegate); }

    // MBSPasswordViewType
    bool isShakable() const override { return m_isShakable; }
    void setShakable(bool shakable) override;
    QString titleToRequestAuthentication() const override { return m_titleToRequestAuthentication; }
    void setTitleToRequestAuthentication(const QString &title) override { m_titleToRequestAuthentication = title; }
    void changePassword() override;
    void start(bool enableBiometrics) override;

    bool enableBiometricsAuthentication() const { return m_enableBiometricsAuthentication; }
    int count() const { return m_count; }
    bool isLocked() const { return m_timer.has_value(); }
    bool hasBackgroundTask() const { return m_backgroundTaskIdentifier.has_value(); }

    // The lockout.
    void checkLockout();
    void registerFailure();
    void startLockoutTimer();
    void updateTimer();

    // The biometric step, for `code` (the matched or the stored code).
    void biometricStep(const QStringList &code);
    void handleBiometricError(const AuthenticationError &error);

    // Lets the user type the code again after the biometric step gave up; a running
    // lockout keeps the keypad closed.
    void resumePasswordEntry();

    // Shakable
    void shake() override;
    QVariantList shakeValues() const;
    int shakeDuration() const { return 600; }

    // MBSTopPasswordDelegate
    void passwordInvalid(const InvalidPasswordResult &result) override;
    void passwordMatched(const QStringList &values) override;
    // MBSBodyPasswordDelegate
    void digitEntered(const QString &digit) override;
    void backspacePressed() override;

signals:
    void configurationChanged();
    void lockChanged();
    // Runs the shake animation once.
    void shakeStarted();

protected:
    Biometrics &authenticationService() const override;

private:
    void setInputEnabled(bool enabled);
    void lock();
    void scheduleTick();
    void endBackgroundTask();

    AppContext &m_context;
    QPointer<MBSTopPasswordView> m_topView;
    QPointer<MBSBodyPasswordView> m_bodyView;
    WeakDelegate<MBSPasswordDelegate> m_delegate;
    bool m_isShakable = true;
    QString m_titleToRequestAuthentication = QStringLiteral("Identify yourself!");
    bool m_enableBiometricsAuthentication = false;
    int m_count = lockoutSeconds;
    std::optional<Scheduler::TaskId> m_timer;
    std::optional<int> m_backgroundTaskIdentifier;
};
