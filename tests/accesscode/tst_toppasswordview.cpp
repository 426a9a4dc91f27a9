/*
 * Tests the top half of the pass-code screen on its own. It is a state machine that collects
 * digits and decides between choosing a new code, confirming it, logging in with a stored record
 * and changing an existing code. It reports matches and failures to a recording delegate. TopRig
 * wires the view to a parent view, a label and the host; without a parent, adding a digit stops
 * the process, which main checks in a separate run. A complete entry is judged at once, but the
 * switch to the next prompt or the reset runs after a 300 ms clock pause.
 */
#include "FatalCase.h"
#include "MBSTopPasswordView.h"
#include "PasswordHash.h"
#include "Recorders.h"
#include "TestContext.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using State = MBSTopPasswordView::ViewState;

namespace {
// Default prompts. kNew ends in a space, and every comparison is exact.
const QString kRequest = QStringLiteral("Пожалуйста введите Ваш 4-значный Код Доступа к приложению:");
const QString kNew = QStringLiteral("Пожалуйста придумайте и установите 4-значный Код Доступа к приложению. ");
const QString kConfirm = QStringLiteral("Пожалуйста подтвердите Ваш 4-значный Код Доступа к приложению:");

// The top area laid in its parent, with its label and a recording host.
struct TopRig {
    // The superview is set before any digit is typed. Setting the label writes the current prompt
    // into it at once, as initialValues shows.
    explicit TopRig(TestContext &t) : t(t), top(QStringLiteral("topView"), nullptr, *t)
    {
        top.setSuperview(&parentView);
        top.setLblPasswordRequest(&label);
        top.setDelegate(&host);
    }
    void type(const QString &code)
    {
        for (QChar c : code)
            top.addDigit(QString(c));
    }
    // A stored code (cheap to derive, same form as a real one), loaded as the host does.
    void registerCode(const QString &code)
    {
        // The record is kept, so tests can check that the view holds it unchanged;
        // loadRegisteredPassword moves the view into login.
        record = PasswordHash::make(digits(code), 1000);
        top.setPasswordRegistered(record);
        top.loadRegisteredPassword();
    }
    // 300 ms is the delay of the pause the view schedules after a complete entry.
    void pause() { t.clock->advance(300ms); }

    TestContext &t;
    View parentView{QStringLiteral("passwordVIew")};
    Label label{QStringLiteral("lblPasswordRequest")};
    RecordingTopDelegate host;
    MBSTopPasswordView top;
    QStringList record;
};
} // namespace

class TopPasswordViewTest : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void firstCode_data();
    void firstCode();
    void firstCodeRepetitionDiffers();
    void login_data();
    void login();
    void wrongLoginKeepsTheStoredCode();
    void change();
    void changeWithWrongCurrentCode();
    void changeNeedsFlagAndCode();
    void fifthDigitIgnored_data();
    void fifthDigitIgnored();
    void backspace_data();
    void backspace();
    void backspaceDuringPauseKeepsTheEntry();
    void restorePrompt_data();
    void restorePrompt();
    void settersWithSideEffects();
    void everyAssignmentRunsTheEntryAction();
    void lateTasksActOnTheCurrentState();
    void noSuperviewStops();
};

void TopPasswordViewTest::initialValues()
{
    TestContext t;
    MBSTopPasswordView top(QStringLiteral("topView"), nullptr, *t);
    // With no code registered the state is newPassword, and currentPassword has the same words as
    // the request prompt.
    QCOMPARE(top.currentPassword(), kRequest);
    QCOMPARE(top.requestPassword(), kRequest);
    QCOMPARE(top.newPassword(), kNew);
    QCOMPARE(top.confirmNewPassword(), kConfirm);
    QCOMPARE(top.tryAgainIn(), QStringLiteral("Попробуйте снова"));
    QCOMPARE(top.passwordAnimation(), PasswordAnimation::bottomToTop);
    QCOMPARE(top.dotColor(), QColor(Qt::white));
    QCOMPARE(top.errorBackgroundColor(), QColor(231, 76, 60));
    QCOMPARE(top.labelColor(), QColor(Qt::white));
    QCOMPARE(top.font().family(), QStringLiteral("Helvetica"));
    QCOMPARE(top.font().pointSize(), 32);
    QCOMPARE(top.backgroundColor(), QColor(45, 62, 82));
    QVERIFY(top.passwordValues().isEmpty());
    QVERIFY(top.confirmationValues().isEmpty());
    QCOMPARE(top.dotCount(), 0);
    QVERIFY(!top.passwordRegistered());
    QVERIFY(!top.changeExistingPassword());
    QVERIFY(!top.isConfirmationMode());
    QCOMPARE(top.passwordLenght(), 4);
    QCOMPARE(top.viewState(), State::newPassword);
    QVERIFY(!top.delegate());

    Label label(QStringLiteral("lblPasswordRequest"));
    // Setting the label writes the prompt for the current state and the label colour into it
    // straight away.
    top.setLblPasswordRequest(&label);
    QCOMPARE(label.text(), kNew);
    QCOMPARE(label.textColor(), QColor(Qt::white));
}

void TopPasswordViewTest::firstCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("plain") << "1234";
    QTest::newRow("zeros") << "0000";
    QTest::newRow("equal digits") << "7777";
}

void TopPasswordViewTest::firstCode()
{
    QFETCH(QString, code);
    TestContext t;
    TopRig rig(t);
    rig.type(code.left(3));
    // Three digits show three dots. The fourth moves the state to confirmation at once, but the
    // four dots stay until the pause.
    QCOMPARE(rig.top.dotCount(), 3);
    rig.type(code.right(1));
    QCOMPARE(rig.top.viewState(), State::confirmation);
    QCOMPARE(rig.top.passwordValues(), digits(code));
    QCOMPARE(rig.top.dotCount(), 4);

    // At 299 ms nothing has switched. At 300 ms the prompt becomes kConfirm, the dots clear and
    // the first entry stays in passwordValues as the code to repeat.
    t.clock->advance(299ms);
    QCOMPARE(rig.label.text(), kNew);
    QCOMPARE(rig.top.dotCount(), 4);
    t.clock->advance(1ms);
    QCOMPARE(rig.label.text(), kConfirm);
    QCOMPARE(rig.top.dotCount(), 0);
    QVERIFY(rig.top.isConfirmationMode());
    QCOMPARE(rig.top.passwordValues(), digits(code));

    rig.type(code);
    QCOMPARE(rig.top.viewState(), State::passwordMatch);
    QCOMPARE(rig.host.events, QStringList{"matched:" + digits(code).join(',')});
    // Choosing a code successfully produces no haptic event; only failures vibrate.
    QVERIFY(t.haptics->events.isEmpty());
}

void TopPasswordViewTest::firstCodeRepetitionDiffers()
{
    TestContext t;
    TopRig rig(t);
    QSignalSpy flashes(&rig.top, &MBSTopPasswordView::errorFlashed);
    rig.type("1234");
    rig.pause();
    rig.type("1243");
    // The state turns invalid at once, but the delegate hears of the failure only at 300 ms,
    // together with the reset to newPassword with both lists empty. One vibrate and one
    // errorFlashed carrying the error colour and 2000 go out.
    QCOMPARE(rig.top.viewState(), State::passwordInvalid);
    QVERIFY(rig.host.events.isEmpty());

    t.clock->advance(299ms);
    QVERIFY(rig.host.events.isEmpty());
    QCOMPARE(rig.top.dotCount(), 4);
    t.clock->advance(1ms);
    QCOMPARE(rig.top.viewState(), State::newPassword);
    QCOMPARE(rig.label.text(), kNew);
    QVERIFY(rig.top.passwordValues().isEmpty());
    QVERIFY(rig.top.confirmationValues().isEmpty());
    QCOMPARE(rig.top.dotCount(), 0);
    QVERIFY(!rig.top.isConfirmationMode());
    QCOMPARE(rig.host.events, QStringList{"invalid:register:1,2,4,3"});
    QCOMPARE(t.haptics->events, QStringList{"vibrate"});
    QCOMPARE(flashes.size(), 1);
    QCOMPARE(flashes[0][0].value<QColor>(), QColor(231, 76, 60));
    QCOMPARE(flashes[0][1].toInt(), 2000);
    // The flash is drawn over the area, which keeps its own colour to return to.
    QCOMPARE(rig.top.backgroundColor(), QColor(45, 62, 82));

    // Starting over works from the first entry.
    rig.type("5555");
    rig.pause();
    rig.type("5555");
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:5,5,5,5"));
}

void TopPasswordViewTest::login_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right") << "1234" << "1234" << true;
    QTest::newRow("zeros right") << "0000" << "0000" << true;
    QTest::newRow("last digit wrong") << "1234" << "1235" << false;
    QTest::newRow("reversed") << "1234" << "4321" << false;
    QTest::newRow("zeros wrong") << "0000" << "0001" << false;
}

void TopPasswordViewTest::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    TestContext t;
    TopRig rig(t);
    rig.registerCode(stored);
    // A stored record puts the view in login with confirmation mode on, so typed digits fill
    // confirmationValues and are checked against the record.
    QCOMPARE(rig.top.viewState(), State::login);
    QCOMPARE(rig.label.text(), kRequest);
    QVERIFY(rig.top.isConfirmationMode());

    rig.type(typed);
    if (matches) {
        // Compared at once, no pause; the match hands on the verified digits.
        QCOMPARE(rig.top.viewState(), State::passwordMatch);
        QCOMPARE(rig.host.events, QStringList{"matched:" + digits(stored).join(',')});
        return;
    }
    // A wrong code is reported and cleared only after the pause, which returns the view to login
    // with the request prompt.
    QCOMPARE(rig.top.viewState(), State::passwordInvalid);
    rig.pause();
    QCOMPARE(rig.top.viewState(), State::login);
    QCOMPARE(rig.label.text(), kRequest);
    QCOMPARE(rig.host.events, QStringList{"invalid:login:" + digits(typed).join(',')});
    QCOMPARE(t.haptics->events, QStringList{"vibrate"});
}

void TopPasswordViewTest::wrongLoginKeepsTheStoredCode()
{
    TestContext t;
    TopRig rig(t);
    rig.registerCode("2468");
    rig.type("1111");
    rig.pause();
    // After a wrong login, passwordValues still holds the record itself rather than digits, and
    // the typed attempt is gone.
    QCOMPARE(rig.top.passwordValues(), rig.record);
    QCOMPARE(rig.top.passwordRegistered(), std::optional<QStringList>(rig.record));
    QVERIFY(rig.top.confirmationValues().isEmpty());
    QCOMPARE(rig.top.dotCount(), 0);
    rig.type("2468");
    QCOMPARE(rig.host.events, (QStringList{"invalid:login:1,1,1,1", "matched:2,4,6,8"}));
}

void TopPasswordViewTest::change()
{
    TestContext t;
    TopRig rig(t);
    rig.registerCode("1234");
    // startPasswordChange needs the flag set first and a registered code; then the current code is
    // asked for in confirmation mode.
    rig.top.setChangeExistingPassword(true);
    rig.top.startPasswordChange();
    QCOMPARE(rig.top.viewState(), State::changePasswordRequest);
    QCOMPARE(rig.label.text(), kRequest); // the current-code prompt has the same words
    QVERIFY(rig.top.isConfirmationMode());

    // The right current code is not reported. After the pause the view drops the stored record and
    // the flag and starts choosing a new code.
    rig.type("1234");
    QVERIFY(rig.host.events.isEmpty());
    t.clock->advance(299ms);
    QVERIFY(rig.top.viewState() != State::changePasswordNewPassword);
    t.clock->advance(1ms);
    QCOMPARE(rig.top.viewState(), State::changePasswordNewPassword);
    QCOMPARE(rig.label.text(), kNew);
    QVERIFY(!rig.top.passwordRegistered());
    QVERIFY(!rig.top.changeExistingPassword());
    QVERIFY(!rig.top.isConfirmationMode());
    QVERIFY(rig.top.passwordValues().isEmpty());
    QCOMPARE(rig.top.dotCount(), 0);

    rig.type("5678");
    rig.pause();
    QCOMPARE(rig.label.text(), kConfirm);
    rig.type("5678");
    // Confirming the current code was never reported as a match; only the new code is.
    QCOMPARE(rig.host.events, QStringList{"matched:5,6,7,8"});
}

void TopPasswordViewTest::changeWithWrongCurrentCode()
{
    TestContext t;
    TopRig rig(t);
    rig.registerCode("1234");
    rig.top.setChangeExistingPassword(true);
    rig.top.startPasswordChange();
    rig.type("4321");
    rig.pause();
    // A wrong current code is reported as a login failure; the view stays in the change request
    // with the flag kept, so another try is possible.
    QCOMPARE(rig.top.viewState(), State::changePasswordRequest);
    QCOMPARE(rig.label.text(), kRequest);
    QVERIFY(rig.top.changeExistingPassword());
    QCOMPARE(rig.host.events, QStringList{"invalid:login:4,3,2,1"});
}

void TopPasswordViewTest::changeNeedsFlagAndCode()
{
    TestContext t;
    {
        TopRig rig(t); // flag without a code
        rig.top.setChangeExistingPassword(true);
        rig.top.startPasswordChange();
        // Either condition alone leaves the state as it was: newPassword with no code, login with
        // no flag.
        QCOMPARE(rig.top.viewState(), State::newPassword);
        QCOMPARE(rig.label.text(), kNew);
    }
    {
        TopRig rig(t); // code without the flag
        rig.registerCode("1234");
        rig.top.startPasswordChange();
        QCOMPARE(rig.top.viewState(), State::login);
    }
}

void TopPasswordViewTest::fifthDigitIgnored_data()
{
    QTest::addColumn<bool>("withStoredCode");
    QTest::newRow("after a first entry") << false;
    QTest::newRow("after a wrong login") << true;
}

void TopPasswordViewTest::fifthDigitIgnored()
{
    QFETCH(bool, withStoredCode);
    TestContext t;
    TopRig rig(t);
    if (withStoredCode)
        rig.registerCode("1234");
    rig.type(withStoredCode ? "9999" : "1234");
    // Digits after the fourth, both before and during the pause, are dropped: four dots, and the
    // entry is unchanged.
    rig.type("5");
    t.clock->advance(150ms);
    rig.type("6");
    QCOMPARE(rig.top.dotCount(), 4);
    if (withStoredCode)
        QCOMPARE(rig.top.confirmationValues(), digits("9999"));
    else
        QCOMPARE(rig.top.passwordValues(), digits("1234"));
    // 150 ms plus 150 ms completes the 300 ms pause, which clears the dots.
    t.clock->advance(150ms);
    QCOMPARE(rig.top.dotCount(), 0);
    // In the first row 1234 confirms the first entry; in the second it logs in with the stored
    // code.
    rig.type("1234");
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:1,2,3,4"));
}

void TopPasswordViewTest::backspace_data()
{
    QTest::addColumn<bool>("withStoredCode");
    QTest::addColumn<QString>("firstEntry"); // typed and confirmed by a pause before `typed`
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QStringList>("passwordValues");
    QTest::addColumn<QStringList>("confirmationValues");
    QTest::addColumn<int>("dots");
    // Backspace on no dots does nothing; more backspaces than digits stop at empty; during a
    // repetition it trims only the repetition, so the confirmed first entry stays.
    QTest::newRow("no dots") << false << "" << "" << 1 << QStringList() << QStringList() << 0;
    QTest::newRow("two digits of a new code") << false << "" << "12" << 1 << digits("1") << QStringList() << 1;
    QTest::newRow("more than typed") << false << "" << "1" << 3 << QStringList() << QStringList() << 0;
    QTest::newRow("repetition") << false << "1234" << "56" << 1 << digits("1234") << digits("5") << 1;
}

void TopPasswordViewTest::backspace()
{
    QFETCH(bool, withStoredCode);
    QFETCH(QString, firstEntry);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QStringList, passwordValues);
    QFETCH(QStringList, confirmationValues);
    QFETCH(int, dots);
    TestContext t;
    TopRig rig(t);
    if (withStoredCode)
        rig.registerCode("1234");
    if (!firstEntry.isEmpty()) {
        rig.type(firstEntry);
        rig.pause();
    }
    rig.type(typed);
    QSignalSpy dotsChanged(&rig.top, &MBSTopPasswordView::dotsChanged);
    for (int i = 0; i < backspaces; ++i)
        rig.top.removeLastDigit();
    QCOMPARE(rig.top.passwordValues(), passwordValues);
    QCOMPARE(rig.top.confirmationValues(), confirmationValues);
    QCOMPARE(rig.top.dotCount(), dots);
    // When a dot was taken away, the view reports the removal as animated.
    if (!dotsChanged.isEmpty())
        QVERIFY(rig.top.dotRemovalAnimated());
}

void TopPasswordViewTest::backspaceDuringPauseKeepsTheEntry()
{
    // Taking a digit back while a complete first entry waits for its pause would leave a
    // three-digit entry that no repetition matches; the complete entry stands.
    TestContext t;
    TopRig rig(t);
    rig.type("1234");
    // Ignored, because the entry is complete and its pause is pending: four dots remain.
    rig.top.removeLastDigit();
    QCOMPARE(rig.top.dotCount(), 4);
    QCOMPARE(rig.top.passwordValues(), digits("1234"));
    rig.pause();
    rig.type("1234");
    QCOMPARE(rig.host.events, QStringList{"matched:1,2,3,4"});

    // Login: the stored code stays, and backspace works on the typed code.
    TopRig login(t);
    login.registerCode("2580");
    login.type("25");
    login.top.removeLastDigit();
    // Backspace trims the typed 2,5 to 2, while passwordValues keeps the record.
    QCOMPARE(login.top.confirmationValues(), digits("2"));
    QCOMPARE(login.top.passwordValues(), login.record);
    login.type("580");
    QCOMPARE(login.host.events, QStringList{"matched:2,5,8,0"});
}

void TopPasswordViewTest::restorePrompt_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("confirmationMode");
    QTest::newRow("login") << "login" << kRequest << true;
    QTest::newRow("change") << "change" << kRequest << true;
    QTest::newRow("choosing a code") << "new" << kNew << false;
}

void TopPasswordViewTest::restorePrompt()
{
    QFETCH(QString, mode);
    QFETCH(QString, prompt);
    QFETCH(bool, confirmationMode);
    TestContext t;
    TopRig rig(t);
    rig.top.setCurrentPassword(QStringLiteral("current?"));
    if (mode != "new")
        rig.registerCode("1234");
    if (mode == "change") {
        rig.top.setChangeExistingPassword(true);
        rig.top.startPasswordChange();
        // In change mode restorePrompt shows currentPassword, here current?; login shows
        // requestPassword even though currentPassword was set.
        prompt = QStringLiteral("current?");
    }
    const State before = rig.top.viewState();
    rig.label.setText(QStringLiteral("Попробуйте снова 00:01"));
    // Puts back the prompt for the current state over the countdown text, without changing the
    // state or leaving confirmation mode.
    rig.top.restorePrompt();
    QCOMPARE(rig.label.text(), prompt);
    QCOMPARE(rig.top.isConfirmationMode(), confirmationMode);
    QCOMPARE(rig.top.viewState(), before);
    // The next code is judged as the prompt says.
    rig.type(mode == "new" ? "4321" : "1234");
    if (mode == "new") {
        rig.pause();
        rig.type("4321");
    } else if (mode == "change") {
        rig.pause();
    }
    QVERIFY(!rig.host.events.join(' ').contains("invalid"));
}

void TopPasswordViewTest::settersWithSideEffects()
{
    TestContext t;
    TopRig rig(t);
    rig.registerCode("1234");
    QCOMPARE(rig.label.text(), kRequest);

    // The label colour reaches the label at once, and a font change emits appearanceChanged
    // exactly once.
    rig.top.setLabelColor(Qt::yellow);
    QCOMPARE(rig.label.textColor(), QColor(Qt::yellow));
    QSignalSpy appearance(&rig.top, &MBSTopPasswordView::appearanceChanged);
    rig.top.setFont(QFont(QStringLiteral("Arial"), 20));
    QCOMPARE(rig.top.font().pointSize(), 20);
    QCOMPARE(appearance.size(), 1);

    // Only `newPassword` reaches the label at once, whatever the state.
    rig.top.setRequestPassword(QStringLiteral("req"));
    rig.top.setCurrentPassword(QStringLiteral("cur"));
    rig.top.setConfirmNewPassword(QStringLiteral("conf"));
    rig.top.setTryAgainIn(QStringLiteral("again"));
    rig.top.setDotColor(Qt::green);
    rig.top.setErrorBackgroundColor(Qt::magenta);
    QCOMPARE(rig.label.text(), kRequest);
    rig.top.setNewPassword(QStringLiteral("new!"));
    QCOMPARE(rig.label.text(), QStringLiteral("new!"));
    // Setting newPassword rewrites the label even in login, but the state does not change.
    QCOMPARE(rig.top.viewState(), State::login);
    QCOMPARE(rig.top.requestPassword(), QStringLiteral("req"));
    QCOMPARE(rig.top.tryAgainIn(), QStringLiteral("again"));
    QCOMPARE(rig.top.dotColor(), QColor(Qt::green));
    // The stored prompts are the ones used from then on.
    rig.type("0000");
    rig.pause();
    // After the wrong login's pause, the label shows the request prompt as it was set, req.
    QCOMPARE(rig.label.text(), QStringLiteral("req"));
}

void TopPasswordViewTest::everyAssignmentRunsTheEntryAction()
{
    TestContext t;
    TopRig rig(t);
    rig.type("12");
    // Setting a state runs its entry action even when it is already the current one: newPassword
    // again clears the two typed digits.
    rig.top.setViewState(State::newPassword);
    QCOMPARE(rig.top.dotCount(), 0);
    QVERIFY(rig.top.passwordValues().isEmpty());
}

void TopPasswordViewTest::lateTasksActOnTheCurrentState()
{
    // A pause is not cancelled: the prompt switch after a first entry runs whatever came
    // in between.
    TestContext t;
    TopRig rig(t);
    rig.type("1234");
    // Resetting the state does not cancel the pause scheduled by the complete entry; when it
    // fires, it switches to confirmation.
    rig.top.setViewState(State::newPassword);
    rig.pause();
    QCOMPARE(rig.label.text(), kConfirm);
    QVERIFY(rig.top.isConfirmationMode());
}

void TopPasswordViewTest::noSuperviewStops()
{
    // The case runs in a separate process, so the stop can be observed; its output must carry the
    // stop message.
    const FatalOutcome outcome = runFatalCase(QStringLiteral("noSuperview"));
    QVERIFY(outcome.crashed);
    QVERIFY2(outcome.output.contains("There is no superview. Please, add a superview to this view."),
             qPrintable(outcome.output));
}

int main(int argc, char **argv)
{
    // A core application is enough, because the top view is used without any window.
    QCoreApplication app(argc, argv);
    // When runFatalCaseIfAsked returns true, main exits without running the tests. The lambda adds
    // a digit to a view that has no superview.
    if (runFatalCaseIfAsked([](const QString &) {
            TestContext t;
            MBSTopPasswordView top(QStringLiteral("topView"), nullptr, *t);
            top.addDigit(QStringLiteral("1"));
        }))
        return 0;
    TopPasswordViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toppasswordview.moc"
