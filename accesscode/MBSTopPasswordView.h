/*
 * Holds the state of the access-code prompt area and publishes it to QML: the digits typed so far,
 * the confirmation entry, the stored code, the current ViewState and the dot count the view draws.
 * The host drives it through addDigit, removeLastDigit, loadRegisteredPassword,
 * startPasswordChange and restorePrompt, and hears results through the delegate. Each change
 * reaches QML through one of three notify signals: dotsChanged, appearanceChanged or
 * viewStateChanged. errorFlashed asks the view for a timed background flash. Colours, font and
 * prompt texts come through MBSTopPasswordViewType, so a host can configure the area through that
 * interface alone. Dot geometry and timings are compile-time constants exposed as CONSTANT
 * properties.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "InvalidPasswordResult.h"
#include "MBSTopPasswordDelegate.h"
#include "MBSTopPasswordViewType.h"
#include "Outlets.h"
#include "WeakDelegate.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

// Only declared here; the view keeps it by reference in m_context, so the context must outlive the
// view.
class AppContext;

// The upper area of the access-code view: the prompt and up to four entry dots. It decides
// what a typed digit means (choosing a code, confirming it, checking the stored one) and
// tells its host when a complete code was turned down or accepted.
class MBSTopPasswordView : public View, public MBSTopPasswordViewType {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("parts of the access-code screen")
    Q_PROPERTY(int dotCount READ dotCount NOTIFY dotsChanged)
    // Whether the last dot to go should fall away (a backspace) or just vanish (a reset).
    Q_PROPERTY(bool dotRemovalAnimated READ dotRemovalAnimated NOTIFY dotsChanged)
    Q_PROPERTY(QColor dotColor READ dotColor WRITE setDotColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY appearanceChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY appearanceChanged)
    Q_PROPERTY(QColor errorBackgroundColor READ errorBackgroundColor WRITE setErrorBackgroundColor NOTIFY appearanceChanged)
    Q_PROPERTY(int passwordLenght READ passwordLenght CONSTANT)
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY viewStateChanged)
    // The dots' geometry (fractions of the area) and timings, for the view to animate.
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double dotFirstX READ dotFirstX CONSTANT)
    Q_PROPERTY(double dotStepX READ dotStepX CONSTANT)
    Q_PROPERTY(double dotCentreY READ dotCentreY CONSTANT)
    Q_PROPERTY(double dotAppearOpacity READ dotAppearOpacity CONSTANT)
    Q_PROPERTY(double dotSettleOffset READ dotSettleOffset CONSTANT)
    Q_PROPERTY(int dotAppearDuration READ dotAppearDuration CONSTANT)
    Q_PROPERTY(int dotSettleDuration READ dotSettleDuration CONSTANT)
    Q_PROPERTY(int dotRemoveDuration READ dotRemoveDuration CONSTANT)
    Q_PROPERTY(int errorFlashDuration READ errorFlashDuration CONSTANT)
public:
    // The states the entry moves through; each has an entry action that setViewState runs on every
    // assignment.
    enum class ViewState {
        login,
        confirmation,
        validatePassword,
        newPassword,
        passwordInvalid,
        passwordMatch,
        changePasswordRequest,
        changePasswordNewPassword
    };
    // Registers the names with the meta-object system, so QML can compare viewState against named
    // values instead of integers.
    Q_ENUM(ViewState)

    static constexpr double k_dotSize = 30;
    double dotSize() const { return k_dotSize; }
    static constexpr double k_dotFirstX = 0.2;
    double dotFirstX() const { return k_dotFirstX; }
    // With a first centre at 0.2 and a step of 0.17, the four dots sit at 0.2, 0.37, 0.54 and 0.71
    // of the width.
    static constexpr double k_dotStepX = 0.17;
    double dotStepX() const { return k_dotStepX; }
    static constexpr double k_dotCentreY = 0.32;
    double dotCentreY() const { return k_dotCentreY; }
    static constexpr double k_dotAppearOpacity = 0.8;
    double dotAppearOpacity() const { return k_dotAppearOpacity; }
    static constexpr double k_dotSettleOffset = 6;
    double dotSettleOffset() const { return k_dotSettleOffset; }
    static constexpr int k_dotAppearDuration = 200;
    int dotAppearDuration() const { return k_dotAppearDuration; }
    static constexpr int k_dotSettleDuration = 170;
    int dotSettleDuration() const { return k_dotSettleDuration; }
    static constexpr int k_dotRemoveDuration = 200;
    int dotRemoveDuration() const { return k_dotRemoveDuration; }
    static constexpr int k_errorFlashDuration = 2000;
    int errorFlashDuration() const { return k_errorFlashDuration; }
    // Has no Q_PROPERTY, unlike the other constants, so QML cannot read it as a property of this
    // view.
    static constexpr int k_stateDelay = 300;

    MBSTopPasswordView(const QString &name, QObject *parent, AppContext &context);

    // Layout wiring: the prompt label, and the view the dots are laid on.
    Label *lblPasswordRequest() const { return m_label; }
    void setLblPasswordRequest(Label *label);
    // m_superview is a QPointer, so this returns null once that view is destroyed instead of a
    // dangling pointer.
    View *superview() const { return m_superview; }
    void setSuperview(View *view) { m_superview = view; }

    MBSTopPasswordDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(MBSTopPasswordDelegate *delegate) { m_delegate.set(delegate); }

    // MBSTopPasswordViewType
    PasswordAnimation passwordAnimation() const override { return m_animation; }
    // Emits no signal; PasswordAnimation has bottomToTop as its one value, so there is nothing
    // else to switch to.
    void setPasswordAnimation(PasswordAnimation animation) override { m_animation = animation; }
    QColor dotColor() const override { return m_dotColor; }
    // dotColor, labelColor, font and errorBackgroundColor share appearanceChanged as their notify
    // signal, so QML re-reads all four when any one of them fires.
    void setDotColor(const QColor &color) override;
    QColor errorBackgroundColor() const override { return m_errorBackgroundColor; }
    void setErrorBackgroundColor(const QColor &color) override;
    QColor labelColor() const override { return m_labelColor; }
    void setLabelColor(const QColor &color) override;
    QFont font() const override { return m_font; }
    void setFont(const QFont &font) override;
    QString currentPassword() const override { return m_currentPassword; }
    // These text setters emit nothing and are not Q_PROPERTYs, so QML does not bind to the texts
    // directly.
    void setCurrentPassword(const QString &text) override { m_currentPassword = text; }
    QString requestPassword() const override { return m_requestPassword; }
    void setRequestPassword(const QString &text) override { m_requestPassword = text; }
    QString newPassword() const override { return m_newPassword; }
    void setNewPassword(const QString &text) override;
    QString confirmNewPassword() const override { return m_confirmNewPassword; }
    void setConfirmNewPassword(const QString &text) override { m_confirmNewPassword = text; }
    QString tryAgainIn() const override { return m_tryAgainIn; }
    void setTryAgainIn(const QString &text) override { m_tryAgainIn = text; }

    // The entry state.
    QStringList passwordValues() const { return m_passwordValues; }
    QStringList confirmationValues() const { return m_confirmationValues; }
    // An empty optional means no code is registered, which is distinct from a registered empty
    // list.
    std::optional<QStringList> passwordRegistered() const { return m_passwordRegistered; }
    void setPasswordRegistered(std::optional<QStringList> code) { m_passwordRegistered = std::move(code); }
    bool changeExistingPassword() const { return m_changeExistingPassword; }
    void setChangeExistingPassword(bool on) { m_changeExistingPassword = on; }
    bool isConfirmationMode() const { return m_isConfirmationMode; }
    // Fixed at 4: there is no setter and the property is CONSTANT, so a complete entry is four
    // digits.
    int passwordLenght() const { return m_passwordLenght; }
    ViewState viewState() const { return m_viewState; }
    // Every assignment runs the entry action of `state`, also when it is the current one.
    void setViewState(ViewState state);

    // Kept apart from passwordValues so QML can animate the count through dotsChanged without
    // seeing the digits themselves.
    int dotCount() const { return m_dotCount; }
    // Shares dotsChanged with dotCount, so when the count drops QML reads this flag in the same
    // notification and picks a fall-away or an instant removal.
    bool dotRemovalAnimated() const { return m_dotRemovalAnimated; }

    // What the host calls.
    void addDigit(const QString &digit);
    void removeLastDigit();
    void loadRegisteredPassword();
    void startPasswordChange();
    void restorePrompt();

    // The steps of the machine.
    void resetValues();
    // completion defaults to an empty std::function, so callers that need no follow-up can leave
    // it out.
    void setStateLater(ViewState state, std::function<void()> completion = {});
    void switchPrompt();
    void checkPassword();
    // The outcome of comparing the entry with the code it must equal.
    void passwordJudged(bool matches);
    void showInvalidPassword(const QStringList &values, bool isRegister);

signals:
    void dotsChanged();
    void appearanceChanged();
    void viewStateChanged();
    // The background turns `color`, then returns to its own colour over `durationMs`.
    void errorFlashed(const QColor &color, int durationMs);

private:
    void enterState();
    void handleMismatch();
    void setPrompt(const QString &text);
    void addDot();
    void removeAllDots();

    AppContext &m_context;
    // QPointer clears itself when the label is destroyed, so a caller must check for null before
    // using the label.
    QPointer<Label> m_label;
    QPointer<View> m_superview;
    WeakDelegate<MBSTopPasswordDelegate> m_delegate;

    QString m_currentPassword;
    QString m_requestPassword;
    QString m_newPassword;
    QString m_confirmNewPassword;
    QString m_tryAgainIn;
    // Starts at bottomToTop, the only enumerator PasswordAnimation has.
    PasswordAnimation m_animation = PasswordAnimation::bottomToTop;
    QColor m_dotColor;
    QColor m_errorBackgroundColor;
    QColor m_labelColor;
    QFont m_font;

    QStringList m_passwordValues;
    QStringList m_confirmationValues;
    std::optional<QStringList> m_passwordRegistered;
    bool m_changeExistingPassword = false;
    // Has a public getter but no public setter, so only the class's own steps change confirmation
    // mode.
    bool m_isConfirmationMode = false;
    int m_passwordLenght = 4;
    // Starts at newPassword until the first setViewState call.
    ViewState m_viewState = ViewState::newPassword;
    // Starts at zero dots; QML learns of every change to it through dotsChanged.
    int m_dotCount = 0;
    bool m_dotRemovalAnimated = false;
};
