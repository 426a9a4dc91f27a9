/*
 * Tests the biometric step of the access-code view. It covers parsing of the biometrics kind,
 * MBSAuthenticatable's availability checks and authenticate callback, and how MBSPasswordView
 * reacts to the platform's answer at start and after a code is set or matched. The fake biometrics
 * records each prompt reason and is answered by the test. Replies are queued to the main thread,
 * so BioRig::deliver must run before results appear. BioRig attaches a recording delegate straight
 * to the screen's view. The last tests load a whole PassCodeViewController to see the stored
 * activation flag and the lockout at work.
 */
#include "KindBiometrics.h"
#include "MBSBodyPasswordView.h"
#include "MBSButton.h"
#include "MBSAttempts.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "MBSUserAuthetication.h"
#include "PassCodeViewController.h"
#include "PasswordHash.h"
#include "PasswordStorage.h"
#include "Recorders.h"
#include "TestContext.h"

#include <QThread>
#include <QtTest>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The access-code view of a screen, with a recording host, started with biometrics.
struct BioRig {
    // The delegate is set before start because start can already report, as
    // noBiometricsAfterCorrectCode shows.
    explicit BioRig(TestContext &t, bool biometrics = true) : t(t), screen(std::make_unique<PassCodeViewController>(*t))
    {
        view = screen->passwordVIew();
        view->setDelegate(&host);
        view->start(biometrics);
    }
    // Stops at the first refused tap and returns false, so callers can assert that a locked or
    // busy view rejects input.
    bool type(const QString &code)
    {
        for (QChar c : code) {
            if (!screen->digitButton(c.digitValue())->tap())
                return false;
        }
        return true;
    }
    // Lets queued main-thread work (the biometric reply) run.
    static void deliver() { QCoreApplication::processEvents(); }

    TestContext &t;
    RecordingPasswordDelegate host;
    std::unique_ptr<PassCodeViewController> screen;
    MBSPasswordView *view = nullptr;
};

void storeCode(TestContext &t, const QString &code)
{
    // A hash with the explicit cost of 1000, stored under the done key.
    t->store().setStringList(MBSUserAuthetication::done, PasswordHash::make(digits(code), 1000));
}

// A view-free user of the default checks.
class Checker : public MBSAuthenticatable {
public:
    explicit Checker(Biometrics &b) : m_b(b) {}

protected:
    Biometrics &authenticationService() const override { return m_b; }

private:
    Biometrics &m_b;
};
} // namespace

class BiometricStepTest : public QObject {
    Q_OBJECT
private slots:
    void kindRawValues_data();
    void kindRawValues();
    void kindOfBiometrics_data();
    void kindOfBiometrics();
    void availability();
    void authenticateWithoutBiometricsAnswersAtOnce();
    void replyArrivesOnTheMainThread();
    void noBiometricsAfterCorrectCode();
    void successAtStartUnlocksWithoutTyping();
    void failureAtStart_data();
    void failureAtStart();
    void failureAfterMatchLetsTheUserTypeAgain();
    void notCountedAsWrongEntry();
    void replyAfterTheViewIsGone();
    void storedFlag();
    void screenStartsWithTheStoredFlag_data();
    void screenStartsWithTheStoredFlag();
    void screenResumesTypingAfterBiometricError();
    void screenStaysLockedAfterBiometricError();
};

// Raw values match exactly: an empty string maps to none, while another case or an unknown name
// parses to nothing.
void BiometricStepTest::kindRawValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("kind"); // -1: no value
    QTest::newRow("touch") << "Touch ID" << int(KindBiometrics::touchID);
    QTest::newRow("face") << "Face ID" << int(KindBiometrics::faceID);
    QTest::newRow("none") << "" << int(KindBiometrics::none);
    QTest::newRow("lower case") << "face id" << -1;
    QTest::newRow("other") << "Iris" << -1;
}

void BiometricStepTest::kindRawValues()
{
    QFETCH(QString, raw);
    QFETCH(int, kind);
    const auto parsed = KindBiometrics::fromRawValue(raw);
    if (kind < 0) {
        QVERIFY(!parsed);
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(int(parsed->value()), kind);
    // A parsed kind gives back the same raw text.
    QCOMPARE(parsed->rawValue(), raw);
}

void BiometricStepTest::kindOfBiometrics_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("expected");
    QTest::newRow("fingerprint") << true << int(Biometrics::Kind::TouchID) << int(KindBiometrics::touchID);
    QTest::newRow("face") << true << int(Biometrics::Kind::FaceID) << int(KindBiometrics::faceID);
    QTest::newRow("no type") << true << int(Biometrics::Kind::None) << int(KindBiometrics::none);
    // Even with a FaceID device, an unavailable service yields none, so availability outranks the
    // device kind.
    QTest::newRow("cannot evaluate") << false << int(Biometrics::Kind::FaceID) << int(KindBiometrics::none);
}

void BiometricStepTest::kindOfBiometrics()
{
    QFETCH(bool, available);
    QFETCH(int, device);
    QFETCH(int, expected);
    TestContext t;
    t.biometrics->available = available;
    t.biometrics->deviceKind = Biometrics::Kind(device);
    QCOMPARE(int(MBSPasswordViewType::kindOfBiometrics(*t).value()), expected);
}

// Each check needs both the matching device kind and availability. Turning availability off hides
// Face ID even on a Face ID device.
void BiometricStepTest::availability()
{
    TestContext t;
    Checker checker(*t.biometrics);
    t.biometrics->deviceKind = Biometrics::Kind::TouchID;
    QVERIFY(checker.isTouchIDAvailable());
    QVERIFY(!checker.isFaceIDAvailable());
    t.biometrics->deviceKind = Biometrics::Kind::FaceID;
    QVERIFY(!checker.isTouchIDAvailable());
    QVERIFY(checker.isFaceIDAvailable());
    t.biometrics->available = false;
    QVERIFY(!checker.isFaceIDAvailable());
}

// When biometrics are unavailable the callback runs synchronously with a notSupported ID error.
// The platform is never asked, as the empty reasons list shows.
void BiometricStepTest::authenticateWithoutBiometricsAnswersAtOnce()
{
    TestContext t;
    t.biometrics->available = false;
    Checker checker(*t.biometrics);
    std::optional<MBSPasswordResult<bool>> got;
    checker.authenticate(QStringLiteral("why"), [&](MBSPasswordResult<bool> r) { got = r; });
    QVERIFY(got);
    QVERIFY(!got->isSuccess());
    QCOMPARE(got->errorValue()->idError(), MBSAuthenticationIDError::notSupported);
    QVERIFY(t.biometrics->reasons.isEmpty());
}

void BiometricStepTest::replyArrivesOnTheMainThread()
{
    TestContext t;
    Checker checker(*t.biometrics);
    QThread *seenOn = nullptr;
    std::optional<MBSPasswordResult<bool>> got;
    checker.authenticate(QStringLiteral("why"), [&](MBSPasswordResult<bool> r) {
        seenOn = QThread::currentThread();
        got = r;
    });
    QCOMPARE(t.biometrics->reasons, QStringList{"why"});
    // The answer comes from a separate std::thread. After join the callback still has not run, so
    // it was queued rather than called in place.
    std::thread platform([&] { t.biometrics->answer({false, -1, QStringLiteral("Application retry limit exceeded.")}); });
    platform.join();
    QVERIFY(!got); // not run on the platform's thread
    BioRig::deliver();
    QVERIFY(got);
    QCOMPARE(seenOn, QThread::currentThread());
    // The platform's code and text pass through unchanged in the error.
    QCOMPARE(got->errorValue()->code(), -1);
    QCOMPARE(got->errorValue()->localizedDescription(), QStringLiteral("Application retry limit exceeded."));
}

// With biometrics unavailable and a stored code, start reports notSupported at once and turns the
// view's flag off. With no stored code nothing happens at start; the report comes only after the
// new code is confirmed and stored.
void BiometricStepTest::noBiometricsAfterCorrectCode()
{
    TestContext t;
    t.biometrics->available = false;
    storeCode(t, "1234");
    BioRig rig(t);
    // At start the check cannot run: reported, and the flag goes off.
    QCOMPARE(rig.host.events, QStringList{"auth:error:notSupported"});
    QVERIFY(!rig.view->enableBiometricsAuthentication());

    TestContext fresh;
    fresh.biometrics->available = false;
    BioRig first(fresh);
    QVERIFY(first.host.events.isEmpty()); // no stored code: nothing at start
    QVERIFY(first.type("1234"));
    fresh.clock->advance(300ms);
    QVERIFY(first.type("1234"));
    QVERIFY(loadStoredPassword(fresh->store()));
    QCOMPARE(first.host.events, QStringList{"auth:error:notSupported"});
    // An error carrying only an ID error gets this generic description instead of a platform
    // message.
    QCOMPARE(first.host.results.last().errorValue()->localizedDescription(),
             QStringLiteral("The operation couldn’t be completed. (MBSAuthenticationIDError error 0.)"));
}

// With a stored code and biometrics on, start prompts with "Identify yourself!". Success is
// reported only after delivery and hands over the stored hash list, not typed digits.
void BiometricStepTest::successAtStartUnlocksWithoutTyping()
{
    TestContext t;
    storeCode(t, "1234");
    const QStringList stored = *loadStoredPassword(t->store());
    BioRig rig(t);
    QCOMPARE(t.biometrics->reasons, QStringList{"Identify yourself!"});
    t.biometrics->answer({true, 0, {}});
    QVERIFY(rig.host.events.isEmpty());
    BioRig::deliver();
    QCOMPARE(rig.host.events, QStringList{"auth:success"});
    // The stored code is handed on in its stored form.
    QCOMPARE(*rig.host.results.last().value(), stored);
}

// Only -1 and -8 also report invalid:biometrics before the error. The cancel, fallback and
// not-enrolled rows report just the error.
void BiometricStepTest::failureAtStart_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("failed fingerprint") << -1 << QStringList{"invalid:biometrics", "auth:error:-1"};
    QTest::newRow("locked out") << -8 << QStringList{"invalid:biometrics", "auth:error:-8"};
    QTest::newRow("user cancel") << -2 << QStringList{"auth:error:-2"};
    QTest::newRow("fallback") << -3 << QStringList{"auth:error:-3"};
    QTest::newRow("system cancel") << -4 << QStringList{"auth:error:-4"};
    QTest::newRow("not enrolled") << -7 << QStringList{"auth:error:-7"};
}

void BiometricStepTest::failureAtStart()
{
    QFETCH(int, code);
    QFETCH(QStringList, events);
    TestContext t;
    storeCode(t, "1234");
    BioRig rig(t);
    t.biometrics->answer({false, code, QStringLiteral("text")});
    BioRig::deliver();
    QCOMPARE(rig.host.events, events);
    // Each of these failures turns the view's biometrics flag off.
    QVERIFY(!rig.view->enableBiometricsAuthentication());
    // The code alone goes on: a match is reported directly, with no second prompt.
    QVERIFY(rig.type("1234"));
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:1,2,3,4"));
    // Still one prompt, the one from start: the match does not ask again.
    QCOMPARE(t.biometrics->reasons.size(), 1);
}

// With no stored code, choosing and confirming 2468 brings the biometric prompt instead of a match
// event. A cancel then reports the error, keeps the code stored and leaves the keypad disabled
// until resumePasswordEntry restores it with the login prompt; after that, 2468 matches.
void BiometricStepTest::failureAfterMatchLetsTheUserTypeAgain()
{
    TestContext t;
    BioRig rig(t);
    QVERIFY(rig.type("2468"));
    t.clock->advance(300ms);
    QVERIFY(rig.type("2468"));
    QVERIFY(rig.host.events.isEmpty());
    QCOMPARE(t.biometrics->reasons.size(), 1);
    t.biometrics->answer({false, -2, QStringLiteral("Canceled by user.")});
    BioRig::deliver();
    QCOMPARE(rig.host.events, QStringList{"auth:error:-2"});
    // The code is stored; the view stays closed until the screen decides.
    QVERIFY(PasswordHash::verify(*loadStoredPassword(t->store()), digits("2468")));
    QVERIFY(!rig.view->bodyView()->isUserInteractionEnabled());
    rig.view->resumePasswordEntry();
    QVERIFY(rig.view->bodyView()->isUserInteractionEnabled());
    QCOMPARE(rig.screen->lblPasswordRequest()->text(),
             QStringLiteral("Пожалуйста введите Ваш 4-значный Код Доступа к приложению:"));
    QVERIFY(rig.type("2468"));
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:2,4,6,8"));
}

// A biometric failure leaves the attempts counter at 3 and plays no haptic, so it costs no
// typed-code attempt.
void BiometricStepTest::notCountedAsWrongEntry()
{
    TestContext t;
    storeCode(t, "1234");
    BioRig rig(t);
    t.biometrics->answer({false, -1, {}});
    BioRig::deliver();
    QCOMPARE(t->store().integer(MBSAttempts::quantity), 3);
    QVERIFY(t.haptics->events.isEmpty());
}

// The view and its screen are destroyed before the reply is delivered. The queued reply then
// reaches no delegate, and host records nothing.
void BiometricStepTest::replyAfterTheViewIsGone()
{
    TestContext t;
    storeCode(t, "1234");
    RecordingPasswordDelegate host;
    {
        BioRig rig(t);
        rig.view->setDelegate(&host);
    }
    t.biometrics->answer({true, 0, {}});
    BioRig::deliver();
    QVERIFY(host.events.isEmpty());
}

// The flag is read only as a stored boolean: the string "true" under the same key does not count.
// The setter writes a real boolean under "isBiometricsActivate".
void BiometricStepTest::storedFlag()
{
    TestContext t;
    QVERIFY(!MBSPasswordViewType::isBiometricsActivate(t->store()));
    t->store().setString(Keys::isBiometricsActivate, QStringLiteral("true"));
    QVERIFY(!MBSPasswordViewType::isBiometricsActivate(t->store()));
    MBSPasswordViewType::setIsBiometricsActivate(t->store(), true);
    QVERIFY(MBSPasswordViewType::isBiometricsActivate(t->store()));
    QCOMPARE(t->store().boolean("isBiometricsActivate"), true);
}

void BiometricStepTest::screenStartsWithTheStoredFlag_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<int>("prompts");
    QTest::newRow("absent") << QVariant() << 0;
    QTest::newRow("off") << QVariant(false) << 0;
    QTest::newRow("on") << QVariant(true) << 1;
}

// Loading the view prompts once only when the stored flag is true. An absent or false flag gives
// no prompt and leaves the view's flag off.
void BiometricStepTest::screenStartsWithTheStoredFlag()
{
    QFETCH(QVariant, flag);
    QFETCH(int, prompts);
    TestContext t;
    storeCode(t, "1234");
    if (flag.isValid())
        t->store().setBoolean(Keys::isBiometricsActivate, flag.toBool());
    PassCodeViewController screen(*t);
    screen.loadViewIfNeeded();
    QCOMPARE(t.biometrics->reasons.size(), prompts);
    QCOMPARE(screen.passwordVIew()->enableBiometricsAuthentication(), prompts > 0);
}

// On a full screen, a biometric cancel after the first code is confirmed re-enables the keypad by
// itself, unlike BioRig's bare view. The code then matches, and the cancel is logged with the
// platform text.
void BiometricStepTest::screenResumesTypingAfterBiometricError()
{
    TestContext t;
    MBSPasswordViewType::setIsBiometricsActivate(t->store(), true);
    PassCodeViewController screen(*t);
    screen.loadViewIfNeeded();
    // No code yet: choose one, then the check after the match fails.
    for (const QString &code : {QStringLiteral("1470"), QStringLiteral("1470")}) {
        for (QChar c : code)
            QVERIFY(screen.digitButton(c.digitValue())->tap());
        t.clock->advance(300ms);
    }
    QTest::ignoreMessage(QtInfoMsg, "Error to authenticate: Canceled by user.");
    t.biometrics->answer({false, -2, QStringLiteral("Canceled by user.")});
    BioRig::deliver();
    QVERIFY(screen.bodyView()->isUserInteractionEnabled());
    for (QChar c : QStringLiteral("1470"))
        QVERIFY(screen.digitButton(c.digitValue())->tap());
    QCOMPARE(screen.topView()->viewState(), MBSTopPasswordView::ViewState::passwordMatch);
}

// A stored lockout of 2 minutes wins over resuming after a biometric error: the keypad stays
// disabled and taps are refused.
void BiometricStepTest::screenStaysLockedAfterBiometricError()
{
    TestContext t;
    storeCode(t, "1234");
    t->store().setInteger(MBSAttempts::minutes, 2);
    MBSPasswordViewType::setIsBiometricsActivate(t->store(), true);
    PassCodeViewController screen(*t);
    screen.loadViewIfNeeded();
    QVERIFY(screen.passwordVIew()->isLocked());
    QTest::ignoreMessage(QtInfoMsg, "Error to authenticate: text");
    t.biometrics->answer({false, -2, QStringLiteral("text")});
    BioRig::deliver();
    QVERIFY(!screen.bodyView()->isUserInteractionEnabled());
    QVERIFY(!screen.digitButton(1)->tap());
}

// Runs without a GUI application; BioRig::deliver relies on the core event loop to run queued
// replies.
QTEST_GUILESS_MAIN(BiometricStepTest)
#include "tst_biometricstep.moc"
