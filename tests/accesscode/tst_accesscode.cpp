/*
 * Exercises the access-code screen end to end: its outlets and keypad look, first-run
 * choose-and-confirm, login against a stored hash, the three-step change mode, the lockout
 * countdown, and that only a derived hash is stored. Each test builds a TestContext whose fake
 * clock drives the 300 ms pause after a full code, so steps advance only when the test moves the
 * clock. Shown presents the screen modally over a root, and closed() tells when that overlay is
 * gone. main can instead run one fatal case, so notAButtonStops can watch the program stop and
 * read its output.
 */
#include "FatalCase.h"
#include "MBSAttempts.h"
#include "MBSBodyPasswordView.h"
#include "MBSButton.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "MBSUserAuthetication.h"
#include "NavigationController.h"
#include "PassCodeViewController.h"
#include "PasswordHash.h"
#include "PasswordStorage.h"
#include "Recorders.h"
#include "TestContext.h"
#include "Window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Expected prompt texts: kRequest asks for the existing code, kNew for a new one (with a trailing
// space), kConfirm for the repeat.
const QString kRequest = QStringLiteral("Пожалуйста введите Ваш 4-значный Код Доступа к приложению:");
const QString kNew = QStringLiteral("Пожалуйста придумайте и установите 4-значный Код Доступа к приложению. ");
const QString kConfirm = QStringLiteral("Пожалуйста подтвердите Ваш 4-значный Код Доступа к приложению:");

// A window whose root is some screen, with the access-code screen laid over it the way the
// shell and the settings do it.
struct Shown {
    // The screen sits in a navigation stack presented OverCurrentContext without animation, so
    // window.topViewController() reports it while it is open.
    Shown(TestContext &t, bool changeCode) : t(t), window(*t)
    {
        root = new ViewController(*t);
        window.setRootViewController(root);
        screen = new PassCodeViewController(*t, changeCode);
        auto *stack = new NavigationController(*t, screen);
        stack->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
        root->present(stack, false);
    }
    void type(const QString &code)
    {
        // QVERIFY inside a helper records the failure and returns from type only; the calling test
        // goes on.
        for (QChar c : code)
            QVERIFY(screen->digitButton(c.digitValue())->tap());
    }
    // Both must hold: the window's top is root again, and root presents nothing.
    bool closed() const { return window.topViewController() == root && !root->presentedViewController(); }

    TestContext &t;
    Window window;
    ViewController *root = nullptr;
    // QPointer lets loginAtStartup see the screen object disappear after dismissal.
    QPointer<PassCodeViewController> screen;
};

void storeCode(TestContext &t, const QString &code)
{
    // Stores a hash made with an explicit cost of 1000, not the default cost that
    // derivationRunsOffTheMainThread calls the app's real one.
    t->store().setStringList(MBSUserAuthetication::done, PasswordHash::make(digits(code), 1000));
}
} // namespace

class AccessCodeScreenTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void firstCodeAtStartup();
    void loginAtStartup();
    void changeMode();
    void changeModeWithWrongCurrentCode();
    void changeScreenDuringLockout();
    void cannotBeLeftWithoutACode();
    void storedCodeIsAHash();
    void derivationRunsOffTheMainThread();
    void keypadFeedsTheTopArea();
    void keypadColours();
    void keypadSetters();
    void registerFailureIsLogged();
    void notAButtonStops();
};

// Checks the screen without presenting it: non-change mode, no title, hidden back button, each
// named outlet, and one MBSButton per digit titled with that digit.
void AccessCodeScreenTest::layout()
{
    TestContext t;
    PassCodeViewController screen(*t);
    QVERIFY(!screen.changeCode());
    QVERIFY(screen.title().isEmpty());
    QVERIFY(screen.hidesBackButton());
    for (const char *name : {"passwordVIew", "topView", "lblPasswordRequest", "bodyView", "btnDelete"})
        QVERIFY2(screen.outlet(QString::fromLatin1(name)), name);
    for (int d = 0; d <= 9; ++d) {
        auto *button = qobject_cast<MBSButton *>(screen.outlet(QStringLiteral("btn%1").arg(d)));
        QVERIFY(button);
        QCOMPARE(button->title(), QString::number(d));
    }
    // The delete button is found through tag 755 in the body view. The body's own button list
    // holds the ten digits only.
    QCOMPARE(screen.btnDelete()->tag(), 755);
    QCOMPARE(screen.bodyView()->viewWithTag(755), screen.btnDelete());
    QCOMPARE(screen.bodyView()->buttons().size(), 10);
    QCOMPARE(screen.topView()->lblPasswordRequest(), screen.lblPasswordRequest());
    // Nothing is open before the screen is shown.
    QVERIFY(!screen.digitButton(1)->tap());
}

// With no stored code the screen asks for a new code. After four digits and the pause it asks for
// confirmation, and the matching repeat stores a hash and closes the overlay.
void AccessCodeScreenTest::firstCodeAtStartup()
{
    TestContext t;
    Shown shown(t, false);
    QCOMPARE(shown.window.topViewController(), shown.screen.data());
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kNew);
    shown.type("3690");
    // The switch to kConfirm waits for this pause on the fake clock.
    t.clock->advance(300ms);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kConfirm);
    shown.type("3690");
    QVERIFY(shown.closed());
    QVERIFY(PasswordHash::verify(*loadStoredPassword(t->store()), digits("3690")));
}

void AccessCodeScreenTest::loginAtStartup()
{
    TestContext t;
    storeCode(t, "1234");
    Shown shown(t, false);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kRequest);
    // ignoreMessage both silences this log line and requires it. The masked list shows how many
    // digits were typed but not which.
    QTest::ignoreMessage(QtInfoMsg, R"(Wrong password when login: ["*", "*", "*", "*"])");
    shown.type("4321");
    t.clock->advance(300ms);
    QVERIFY(!shown.closed());
    QCOMPARE(shown.window.topViewController(), shown.screen.data());
    shown.type("1234");
    QVERIFY(shown.closed());
    // The QPointer goes null only once posted DeferredDelete events run, which shows the screen
    // was scheduled for deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.screen.isNull());
}

// Change mode runs three steps on one screen: current code, new code, confirmation. Afterwards the
// stored hash matches only the new code.
void AccessCodeScreenTest::changeMode()
{
    TestContext t;
    storeCode(t, "1234");
    Shown shown(t, true);
    QVERIFY(shown.screen->changeCode());
    QCOMPARE(shown.screen->topView()->viewState(), MBSTopPasswordView::ViewState::changePasswordRequest);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kRequest);
    shown.type("1234");
    t.clock->advance(300ms);
    QVERIFY(!shown.closed()); // the current code is not the end of it
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kNew);
    shown.type("5678");
    t.clock->advance(300ms);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kConfirm);
    shown.type("5678");
    QVERIFY(shown.closed());
    const auto stored = loadStoredPassword(t->store());
    QVERIFY(PasswordHash::verify(*stored, digits("5678")));
    QVERIFY(!PasswordHash::verify(*stored, digits("1234")));
}

// A wrong current code keeps the screen in changePasswordRequest. The attempts counter reads 2
// after this one miss, and the stored code is unchanged.
void AccessCodeScreenTest::changeModeWithWrongCurrentCode()
{
    TestContext t;
    storeCode(t, "1234");
    Shown shown(t, true);
    QTest::ignoreMessage(QtInfoMsg, R"(Wrong password when login: ["*", "*", "*", "*"])");
    shown.type("1111");
    t.clock->advance(300ms);
    QCOMPARE(shown.screen->topView()->viewState(), MBSTopPasswordView::ViewState::changePasswordRequest);
    QCOMPARE(t->store().integer(MBSAttempts::quantity), 2);
    QVERIFY(PasswordHash::verify(*loadStoredPassword(t->store()), digits("1234")));
}

// With no attempts left and 2 minutes stored, the screen opens locked: dimmed to alpha 0.7 and
// refusing taps. One second later the label counts down from 01:59. After the remaining 119 s the
// custom prompt shows, and the right code moves on to kNew.
void AccessCodeScreenTest::changeScreenDuringLockout()
{
    TestContext t;
    storeCode(t, "1234");
    t->store().setInteger(MBSAttempts::quantity, 0);
    t->store().setInteger(MBSAttempts::minutes, 2);
    Shown shown(t, true);
    // Set during the lockout, this text is what the label shows once the countdown ends.
    shown.screen->topView()->setCurrentPassword(QStringLiteral("Текущий код:"));
    QVERIFY(shown.screen->passwordVIew()->isLocked());
    QCOMPARE(shown.screen->passwordVIew()->alpha(), 0.7);
    QVERIFY(!shown.screen->digitButton(1)->tap());
    t.clock->advance(1s);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), QStringLiteral("Попробуйте снова 01:59"));
    t.clock->advance(119s);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), QStringLiteral("Текущий код:"));
    shown.type("1234");
    t.clock->advance(300ms);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kNew);
}

// Change mode offers no way out: back and swipe are refused, and ten minutes of clock time change
// nothing. Every Button outlet is either btnDelete or a keypad MBSButton.
void AccessCodeScreenTest::cannotBeLeftWithoutACode()
{
    TestContext t;
    storeCode(t, "1234");
    Shown shown(t, true);
    auto *stack = shown.screen->navigationController();
    QVERIFY(stack);
    QVERIFY(shown.screen->hidesBackButton());
    QVERIFY(!stack->goBack());
    QVERIFY(!shown.screen->swipeLeft());
    t.clock->advance(10min);
    QCOMPARE(shown.window.topViewController(), shown.screen.data());
    // The only controls are the keypad's.
    for (QObject *o : shown.screen->outletObjects()) {
        if (auto *b = qobject_cast<Button *>(o))
            QVERIFY2(b == shown.screen->btnDelete() || qobject_cast<MBSButton *>(b), qPrintable(b->objectName()));
    }
}

// After a first-run code is set, the flushed store file holds a pbkdf2-sha256 record under "done".
// Neither the quoted digits nor the plain code appear in the file.
void AccessCodeScreenTest::storedCodeIsAHash()
{
    TestContext t;
    Shown shown(t, false);
    shown.type("8264");
    t.clock->advance(300ms);
    shown.type("8264");
    QVERIFY(shown.closed());
    t->store().flush();
    QFile file(t.storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\"done\""));
    QVERIFY(bytes.contains("pbkdf2-sha256"));
    // Each digit is searched for as a quoted string, the form a list of digit strings takes in the
    // file.
    for (const char *digit : {"\"8\"", "\"2\"", "\"6\"", "\"4\""})
        QVERIFY2(!bytes.contains(digit), digit);
    QVERIFY(!bytes.contains("8264"));
    // The stored list has four entries, as many as the code has digits, but the checks above show
    // none is a plain digit.
    QCOMPARE(t->store().stringList(MBSUserAuthetication::done)->size(), 4);
}

// With the app's worker thread: the key press returns at once, the answer comes back on
// the main thread, and a wrong code still waits its pause.
void AccessCodeScreenTest::derivationRunsOffTheMainThread()
{
    TestContext t;
    // A thread pool runner lets the hash check run off the main thread, with its answer coming
    // back through the event loop.
    t->setWorkRunner(std::make_unique<ThreadPoolWorkRunner>());
    // The app's real cost, so a blocked main thread would show.
    t->store().setStringList(MBSUserAuthetication::done, PasswordHash::make(digits("1234")));
    const QStringList stored = t->store().stringList(MBSUserAuthetication::done).value();
    Shown shown(t, false);

    QElapsedTimer pressed;
    pressed.start();
    shown.type("1234");
    // 16 ms is about one frame at 60 Hz. A longer wait on the last press means the derivation ran
    // on the main thread.
    QVERIFY2(pressed.elapsed() < 16, "the last key press waited for the key derivation");
    QVERIFY(!shown.closed());
    QCOMPARE(shown.screen->topView()->dotCount(), 4);
    // A fifth press while the code is judged is ignored.
    QVERIFY(shown.screen->digitButton(5)->tap());
    QCOMPARE(shown.screen->topView()->dotCount(), 4);
    // QTRY_VERIFY spins the event loop until the worker's answer is delivered and the overlay
    // closes, or until it times out.
    QTRY_VERIFY(shown.closed());
    // Saved again on the match: a fresh record of the same code, written on the main thread.
    QTRY_VERIFY(t->store().stringList(MBSUserAuthetication::done).value() != stored);
    QVERIFY(PasswordHash::verify(t->store().stringList(MBSUserAuthetication::done).value(), digits("1234")));

    // A second context checks a wrong code with the worker. The invalid state arrives
    // asynchronously, the four dots stay until the 300 ms pause passes, and then they clear while
    // the screen stays open.
    TestContext t2;
    t2->setWorkRunner(std::make_unique<ThreadPoolWorkRunner>());
    storeCode(t2, "1234");
    Shown wrong(t2, false);
    QTest::ignoreMessage(QtInfoMsg, R"(Wrong password when login: ["*", "*", "*", "*"])");
    wrong.type("4321");
    QTRY_COMPARE(wrong.screen->topView()->viewState(), MBSTopPasswordView::ViewState::passwordInvalid);
    QCOMPARE(wrong.screen->topView()->dotCount(), 4);
    t2.clock->advance(300ms);
    QCOMPARE(wrong.screen->topView()->dotCount(), 0);
    QVERIFY(!wrong.closed());
}

// A digit tap adds a dot and a value and plays one light impact; delete removes them without a
// haptic. With the body's delegate cleared, a tap still plays the haptic but adds no dot to the
// top area.
void AccessCodeScreenTest::keypadFeedsTheTopArea()
{
    TestContext t;
    Shown shown(t, false);
    MBSTopPasswordView *top = shown.screen->topView();
    QVERIFY(shown.screen->digitButton(3)->tap());
    QCOMPARE(top->dotCount(), 1);
    QCOMPARE(top->passwordValues(), digits("3"));
    QCOMPARE(t.haptics->events, QStringList{"impactLight"});
    QVERIFY(shown.screen->btnDelete()->tap());
    QCOMPARE(top->dotCount(), 0);
    QVERIFY(top->passwordValues().isEmpty());
    QCOMPARE(t.haptics->events, QStringList{"impactLight"}); // backspace has no haptic

    // The haptic plays also with nobody listening.
    shown.screen->bodyView()->setDelegate(nullptr);
    QVERIFY(shown.screen->digitButton(5)->tap());
    QCOMPARE(top->dotCount(), 0);
    QCOMPARE(t.haptics->events.size(), 2);
}

// Digit buttons default to a white background and border with RGB(45, 62, 82) text. Highlighting
// swaps the background and title colours, and unhighlighting swaps them back.
void AccessCodeScreenTest::keypadColours()
{
    TestContext t;
    PassCodeViewController screen(*t);
    MBSButton *b = screen.digitButton(7);
    const QColor blue(45, 62, 82);
    QCOMPARE(b->textColor(), blue);
    QCOMPARE(b->customBackgroundColor(), QColor(Qt::white));
    QCOMPARE(b->backgroundColor(), QColor(Qt::white));
    QCOMPARE(b->titleColor(), blue);
    QCOMPARE(b->borderColor(), QColor(Qt::white));
    b->setHighlighted(true);
    QCOMPARE(b->backgroundColor(), blue);
    QCOMPARE(b->titleColor(), QColor(Qt::white));
    b->setHighlighted(false);
    QCOMPARE(b->backgroundColor(), QColor(Qt::white));
    QCOMPARE(b->titleColor(), blue);
}

// The body's colour defaults are transparent and are not pushed to the buttons, which stay white.
// The setters then apply the new colours and font to each of the ten buttons. setFontDelete is
// read back from the body.
void AccessCodeScreenTest::keypadSetters()
{
    TestContext t;
    PassCodeViewController screen(*t);
    MBSBodyPasswordView *body = screen.bodyView();
    // The defaults are only stored; the buttons keep their own look.
    QCOMPARE(body->btnBackgroundColor(), QColor(Qt::transparent));
    QCOMPARE(body->btnTextColor(), QColor(Qt::transparent));
    QCOMPARE(body->fontButtons().pointSize(), 32);
    QCOMPARE(body->fontDelete().family(), QStringLiteral("Helvetica"));
    QCOMPARE(screen.digitButton(0)->customBackgroundColor(), QColor(Qt::white));

    body->setBtnBackgroundColor(Qt::black);
    body->setBtnTextColor(Qt::yellow);
    body->setFontButtons(QFont(QStringLiteral("Arial"), 20));
    for (MBSButton *b : body->buttons()) {
        QCOMPARE(b->customBackgroundColor(), QColor(Qt::black));
        QCOMPARE(b->backgroundColor(), QColor(Qt::black));
        QCOMPARE(b->titleColor(), QColor(Qt::yellow));
        QCOMPARE(b->font().pointSize(), 20);
    }
    body->setFontDelete(QFont(QStringLiteral("Arial"), 18));
    QCOMPARE(body->fontDelete().pointSize(), 18);
}

// A mismatched confirmation is logged with masked digits and sends the screen back to kNew, so
// both entries must be typed again.
void AccessCodeScreenTest::registerFailureIsLogged()
{
    TestContext t;
    Shown shown(t, false);
    shown.type("1234");
    t.clock->advance(300ms);
    QTest::ignoreMessage(QtInfoMsg,
                         R"(Wrong p(assword when try to confirm the first password provided. ["*", "*", "*", "*"])");
    shown.type("1235");
    t.clock->advance(300ms);
    QCOMPARE(shown.screen->lblPasswordRequest()->text(), kNew);
}

// The fatal case runs through runFatalCase, so the stop is seen from outside. Its output must name
// the UIButton requirement.
void AccessCodeScreenTest::notAButtonStops()
{
    const FatalOutcome outcome = runFatalCase(QStringLiteral("notAButton"));
    QVERIFY(outcome.crashed);
    QVERIFY2(outcome.output.contains("must be a UIButton"), qPrintable(outcome.output));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // When asked to run the fatal case, main runs only this lambda, which hands selected() a Label
    // instead of a button; otherwise the normal test slots run.
    if (runFatalCaseIfAsked([](const QString &) {
            TestContext t;
            PassCodeViewController screen(*t);
            screen.loadViewIfNeeded();
            Label notAButton(QStringLiteral("lbl"));
            screen.bodyView()->selected(&notAButton);
        }))
        return 0;
    AccessCodeScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accesscode.moc"
