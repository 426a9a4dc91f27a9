/*
 * Exercises the password view that sits between the keypad and the stored attempt allowance. A
 * ViewRig builds the real controller, takes its password view, installs a recording delegate as
 * host and starts it; tests then tap keypad buttons and advance a fake clock. The view keeps two
 * stored integers: MBSAttempts::quantity for the entries left, and MBSAttempts::minutes once
 * locked. Tests read both from the live store and from a fresh store over the same file. Each
 * wrong code lowers the allowance by one; the third locks the view for 120 one-second ticks, dims
 * it to 0.7 and holds a background task until it unlocks.
 */
#include "MBSAttempts.h"
#include "MBSBodyPasswordView.h"
#include "MBSButton.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "MBSUserAuthetication.h"
#include "PassCodeViewController.h"
#include "PasswordHash.h"
#include "PasswordStorage.h"
#include "Recorders.h"
#include "TestContext.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {
// The prompt expected when a code is stored; kNew is the one expected when none is. kNew ends in a
// space, and every comparison with it is exact.
const QString kRequest = QStringLiteral("Пожалуйста введите Ваш 4-значный Код Доступа к приложению:");
const QString kNew = QStringLiteral("Пожалуйста придумайте и установите 4-значный Код Доступа к приложению. ");

// The screen's layout with a recording host in place of the screen, started as the
// screen starts it.
struct ViewRig {
    // With change set, the view is asked to change the existing code before it starts. With
    // startNow false the view stays unstarted, so tests can look at it closed. The delegate is set
    // before start.
    explicit ViewRig(TestContext &t, bool change = false, bool startNow = true)
        : t(t), screen(std::make_unique<PassCodeViewController>(*t, change))
    {
        view = screen->passwordVIew();
        if (change)
            view->changePassword();
        view->setDelegate(&host);
        if (startNow)
            view->start(false);
    }
    // Types through the keypad; false when a key did not take the tap.
    bool type(const QString &code)
    {
        for (QChar c : code) {
            // Stops at the first button whose tap returns false, so true means every digit was
            // taken.
            if (!screen->digitButton(c.digitValue())->tap())
                return false;
        }
        return true;
    }
    // A wrong code and the pause after it, so the next code can be typed.
    void typeWrong(const QString &code = QStringLiteral("0000"))
    {
        QVERIFY(type(code));
        // Advancing 300 ms lets the pause after the wrong entry run, after which the next code
        // starts from no dots.
        t.clock->advance(300ms);
    }
    QString prompt() const { return screen->lblPasswordRequest()->text(); }
    bool inputEnabled() const
    {
        // Both halves must accept touches; an unstarted or locked view has them off.
        return view->topView()->isUserInteractionEnabled() && view->bodyView()->isUserInteractionEnabled();
    }
    // std::nullopt when the key is absent, as minutes is before a lock and after an unlock.
    std::optional<qint64> quantity() const { return t->store().integer(MBSAttempts::quantity); }
    std::optional<qint64> minutes() const { return t->store().integer(MBSAttempts::minutes); }

    // t is a reference, so the TestContext must outlive the rig. host is declared before screen,
    // so the screen is destroyed first, while the host still exists.
    TestContext &t;
    RecordingPasswordDelegate host;
    std::unique_ptr<PassCodeViewController> screen;
    MBSPasswordView *view = nullptr;
};

// A stored code that is cheap to check.
void storeCode(TestContext &t, const QString &code)
{
    // 1000 iterations keep each login check cheap; the record has the same form as one the view
    // writes itself.
    t->store().setStringList(MBSUserAuthetication::done, PasswordHash::make(digits(code), 1000));
}
} // namespace

class PasswordViewTest : public QObject {
    Q_OBJECT
private slots:
    void initialValues();
    void closedUntilStarted();
    void startResetsTheAllowance_data();
    void startResetsTheAllowance();
    void threeWrongEntriesLock();
    void countdownTexts_data();
    void countdownTexts();
    void unlocksAfter120Ticks();
    void restartWhileLocked();
    void allowanceBackOnReopening();
    void differingRepetitionCounts();
    void failureWithoutStoredAllowance();
    void shakeOnlyWhenShakable_data();
    void shakeOnlyWhenShakable();
    void matchStoresTheCode();
    void matchDoesNotResetTheAllowance();
    void lockoutWhileChoosingACode();
    void stalePauseDuringLockout();
    void destroyedWhileLocked();
};

void PasswordViewTest::initialValues()
{
    TestContext t;
    ViewRig rig(t, false, false);
    QVERIFY(rig.view->isShakable());
    QCOMPARE(rig.view->titleToRequestAuthentication(), QStringLiteral("Identify yourself!"));
    QVERIFY(!rig.view->enableBiometricsAuthentication());
    // 120 is the same number as the one-second ticks a lock lasts in unlocksAfter120Ticks.
    QCOMPARE(rig.view->count(), 120);
    QVERIFY(!rig.view->isLocked());
    QVERIFY(!rig.view->hasBackgroundTask());
    QCOMPARE(rig.view->shakeDuration(), 600);
    QCOMPARE(rig.view->shakeValues(), (QVariantList{-20, 20, -20, 20, -10, 10, -5, 5, 0}));
    // The password view is the delegate of both halves and the superview of the top one.
    QCOMPARE(rig.view->topView()->delegate(), static_cast<MBSTopPasswordDelegate *>(rig.view));
    QCOMPARE(rig.view->bodyView()->delegate(), static_cast<MBSBodyPasswordDelegate *>(rig.view));
    QCOMPARE(rig.view->topView()->superview(), rig.view);
}

void PasswordViewTest::closedUntilStarted()
{
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t, false, false);
    // Before start the keypad refuses taps, yet the top view already shows login because a code is
    // stored.
    QVERIFY(!rig.inputEnabled());
    QVERIFY(!rig.type("1"));
    QCOMPARE(rig.view->topView()->viewState(), MBSTopPasswordView::ViewState::login);
    QCOMPARE(rig.prompt(), kRequest);
    rig.view->start(false);
    QVERIFY(rig.inputEnabled());
    QVERIFY(rig.type("1234"));
    QCOMPARE(rig.host.events, QStringList{"matched:1,2,3,4"});
}

void PasswordViewTest::startResetsTheAllowance_data()
{
    QTest::addColumn<QVariant>("quantityBefore");
    QTest::addColumn<QVariant>("minutesBefore");
    QTest::newRow("nothing stored") << QVariant() << QVariant();
    QTest::newRow("one entry left") << QVariant(1) << QVariant();
    // A minutes value stored as text does not count as a pending lock.
    QTest::newRow("minutes of another type") << QVariant(0) << QVariant(QStringLiteral("2"));
    // Never written by this app; it must not close the keypad for good.
    QTest::newRow("minutes zero") << QVariant(0) << QVariant(0);
}

void PasswordViewTest::startResetsTheAllowance()
{
    QFETCH(QVariant, quantityBefore);
    QFETCH(QVariant, minutesBefore);
    TestContext t;
    if (quantityBefore.isValid())
        t->store().setInteger(MBSAttempts::quantity, quantityBefore.toInt());
    // Text and integers go through different setters, so the store keeps the type each row asks
    // for.
    if (minutesBefore.typeId() == QMetaType::QString)
        t->store().setString(MBSAttempts::minutes, minutesBefore.toString());
    else if (minutesBefore.isValid())
        t->store().setInteger(MBSAttempts::minutes, minutesBefore.toInt());
    ViewRig rig(t);
    QVERIFY(rig.inputEnabled());
    QVERIFY(!rig.view->isLocked());
    QCOMPARE(rig.quantity(), 3);
    // A second store over the file shows that start wrote the full allowance of 3 out, not just
    // into the live store.
    QCOMPARE(SettingsStore(t.storePath()).integer(MBSAttempts::quantity), 3);
    QCOMPARE(rig.view->alpha(), 1.0);
}

void PasswordViewTest::threeWrongEntriesLock()
{
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    QSignalSpy shakes(rig.view, &MBSPasswordView::shakeStarted);

    // The allowance counts 3, 2, 1, 0; minutes is written only with the third failure, as 2.
    rig.typeWrong("1111");
    QCOMPARE(rig.quantity(), 2);
    rig.typeWrong("2222");
    QCOMPARE(rig.quantity(), 1);
    QVERIFY(rig.inputEnabled());
    QVERIFY(!rig.minutes());
    rig.typeWrong("3333");
    QCOMPARE(rig.quantity(), 0);
    QCOMPARE(rig.minutes(), 2);
    QCOMPARE(SettingsStore(t.storePath()).integer(MBSAttempts::minutes), 2);
    QVERIFY(rig.view->isLocked());
    QCOMPARE(rig.view->alpha(), 0.7);
    QVERIFY(!rig.inputEnabled());
    // While locked, neither a digit nor delete takes a tap.
    QVERIFY(!rig.type("1"));
    QVERIFY(!rig.screen->btnDelete()->tap());
    QCOMPARE(t.backgroundTasks->started.size(), 1);
    QCOMPARE(t.backgroundTasks->running, 1);
    // Each of the three wrong codes gave one shake and one vibrate; the 12 light impacts are one
    // per digit tapped, four per code.
    QCOMPARE(shakes.size(), 3);
    QCOMPARE(rig.host.events,
             (QStringList{"invalid:login:1,1,1,1", "invalid:login:2,2,2,2", "invalid:login:3,3,3,3"}));
    QCOMPARE(t.haptics->events.count(QStringLiteral("vibrate")), 3);
    QCOMPARE(t.haptics->events.count(QStringLiteral("impactLight")), 12);
}

void PasswordViewTest::countdownTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("first tick") << 1 << "Попробуйте снова 01:59";
    QTest::newRow("second tick") << 2 << "Попробуйте снова 01:58";
    QTest::newRow("one minute left") << 60 << "Попробуйте снова 01:00";
    QTest::newRow("under a minute") << 61 << "Попробуйте снова 00:59";
    QTest::newRow("ten seconds") << 110 << "Попробуйте снова 00:10";
    QTest::newRow("nine seconds") << 111 << "Попробуйте снова 00:09";
    QTest::newRow("last") << 119 << "Попробуйте снова 00:01";
}

void PasswordViewTest::countdownTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    for (int i = 0; i < 3; ++i)
        rig.typeWrong();
    QCOMPARE(rig.prompt(), kRequest); // nothing counted down yet
    // The first tick comes one second after the lock. At seconds·1000−1 ms the text is not shown
    // yet, and 1 ms later it is; for example 61 s gives count 59 and 00:59.
    t.clock->advance(std::chrono::milliseconds(seconds * 1000 - 1));
    QVERIFY(rig.prompt() != text);
    t.clock->advance(1ms);
    QCOMPARE(rig.prompt(), text);
    QCOMPARE(rig.view->count(), 120 - seconds);
}

void PasswordViewTest::unlocksAfter120Ticks()
{
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    for (int i = 0; i < 3; ++i)
        rig.typeWrong();
    // After 119 ticks one second remains. The 120th unlocks the view, refills the allowance,
    // removes minutes from store and file, resets count to 120 and ends the background task.
    t.clock->advance(119s);
    QVERIFY(rig.view->isLocked());
    QCOMPARE(rig.prompt(), QStringLiteral("Попробуйте снова 00:01"));
    t.clock->advance(1s);
    QVERIFY(!rig.view->isLocked());
    QCOMPARE(rig.quantity(), 3);
    QVERIFY(!t->store().contains(MBSAttempts::minutes));
    QVERIFY(!SettingsStore(t.storePath()).contains(MBSAttempts::minutes));
    QVERIFY(rig.inputEnabled());
    QCOMPARE(rig.view->alpha(), 1.0);
    QCOMPARE(rig.prompt(), kRequest);
    QCOMPARE(rig.view->count(), 120);
    QCOMPARE(t.backgroundTasks->running, 0);
    // No tick is left behind.
    t.clock->advance(10s);
    QCOMPARE(rig.prompt(), kRequest);
    QVERIFY(rig.type("1234"));
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:1,2,3,4"));
}

void PasswordViewTest::restartWhileLocked()
{
    TestContext t;
    storeCode(t, "1234");
    {
        ViewRig rig(t);
        for (int i = 0; i < 3; ++i)
            rig.typeWrong();
        // Destroying the rig mid-lock leaves minutes and a zero quantity in the store, and those
        // decide the next start.
        t.clock->advance(90s);
        QCOMPARE(rig.prompt(), QStringLiteral("Попробуйте снова 00:30"));
    }
    // The app comes back, however much later: locked again, with a full countdown.
    t.clock->advance(10min);
    ViewRig again(t);
    QVERIFY(again.view->isLocked());
    QCOMPARE(again.view->alpha(), 0.7);
    QVERIFY(!again.inputEnabled());
    QCOMPARE(again.quantity(), 0);
    t.clock->advance(1s);
    QCOMPARE(again.prompt(), QStringLiteral("Попробуйте снова 01:59"));
    // 120 ticks in all after the restart unlock the view and refill the allowance to 3.
    t.clock->advance(119s);
    QVERIFY(again.inputEnabled());
    QCOMPARE(again.prompt(), kRequest);
    QCOMPARE(again.quantity(), 3);
}

void PasswordViewTest::allowanceBackOnReopening()
{
    TestContext t;
    storeCode(t, "1234");
    {
        ViewRig rig(t);
        rig.typeWrong();
        rig.typeWrong();
        // Leaving with one entry left does not carry over: the next start refills to 3, so three
        // more wrong codes are needed to lock.
        QCOMPARE(rig.quantity(), 1);
    }
    ViewRig again(t);
    QCOMPARE(again.quantity(), 3);
    again.typeWrong();
    again.typeWrong();
    QVERIFY(!again.view->isLocked());
    again.typeWrong();
    QVERIFY(again.view->isLocked());
}

void PasswordViewTest::differingRepetitionCounts()
{
    TestContext t;
    ViewRig rig(t);
    // With no code stored, the view is choosing one. A differing repetition counts as a failure,
    // is reported as register and costs one entry.
    QCOMPARE(rig.prompt(), kNew);
    QVERIFY(rig.type("1234"));
    t.clock->advance(300ms);
    rig.typeWrong("1243");
    QCOMPARE(rig.host.events, QStringList{"invalid:register:1,2,4,3"});
    QCOMPARE(rig.quantity(), 2);
}

void PasswordViewTest::failureWithoutStoredAllowance()
{
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    // With the allowance replaced by text, and below removed altogether, a failure still leaves 2,
    // the same as counting down from a full 3.
    t->store().setString(MBSAttempts::quantity, QStringLiteral("3"));
    rig.typeWrong();
    QCOMPARE(rig.quantity(), 2);
    QVERIFY(!rig.view->isLocked());
    t->store().remove(MBSAttempts::quantity);
    rig.typeWrong();
    QCOMPARE(rig.quantity(), 2);
}

void PasswordViewTest::shakeOnlyWhenShakable_data()
{
    QTest::addColumn<bool>("shakable");
    QTest::newRow("shakable") << true;
    QTest::newRow("still") << false;
}

void PasswordViewTest::shakeOnlyWhenShakable()
{
    QFETCH(bool, shakable);
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    // setShakable governs only the shake signal; the failures, the delegate reports and the lock
    // happen either way.
    rig.view->setShakable(shakable);
    QSignalSpy shakes(rig.view, &MBSPasswordView::shakeStarted);
    for (int i = 0; i < 3; ++i)
        rig.typeWrong();
    QCOMPARE(shakes.size(), shakable ? 3 : 0);
    QVERIFY(rig.view->isLocked());
    QCOMPARE(rig.host.events.size(), 3);
}

void PasswordViewTest::matchStoresTheCode()
{
    TestContext t;
    ViewRig rig(t);
    QVERIFY(rig.type("2580"));
    t.clock->advance(300ms);
    // The first entry alone stores nothing; only the matching repetition writes the record, after
    // which input is turned off.
    QVERIFY(!loadStoredPassword(t->store()));
    QVERIFY(rig.type("2580"));
    const auto stored = loadStoredPassword(t->store());
    QVERIFY(stored);
    QVERIFY(PasswordHash::verify(*stored, digits("2580")));
    QVERIFY(!rig.inputEnabled());
    QCOMPARE(rig.host.events, QStringList{"matched:2,5,8,0"});

    // Every match writes the code again, also when it is the same.
    ViewRig login(t);
    QVERIFY(login.type("2580"));
    const auto rewritten = loadStoredPassword(t->store());
    // A fresh salt makes the rewritten record differ, while it still verifies the same digits.
    QVERIFY(rewritten && *rewritten != *stored);
    QVERIFY(PasswordHash::verify(*rewritten, digits("2580")));
}

void PasswordViewTest::matchDoesNotResetTheAllowance()
{
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    rig.typeWrong();
    QVERIFY(rig.type("1234"));
    // A right code after one wrong one leaves the allowance at 2; only start or an unlock refills
    // it.
    QCOMPARE(rig.quantity(), 2);
}

void PasswordViewTest::lockoutWhileChoosingACode()
{
    // Three differing repetitions lock; afterwards the user is still choosing a code, and
    // the prompt and the keypad say so.
    TestContext t;
    ViewRig rig(t);
    for (int i = 0; i < 3; ++i) {
        // Each round is a first entry, its pause, then a differing repetition with its pause:
        // three failures in all.
        QVERIFY(rig.type("1234"));
        t.clock->advance(300ms);
        rig.typeWrong("4321");
    }
    QVERIFY(rig.view->isLocked());
    t.clock->advance(120s);
    // After the lock runs out the prompt is kNew, not kRequest, because no code was ever stored.
    QCOMPARE(rig.prompt(), kNew);
    QVERIFY(rig.type("1357"));
    t.clock->advance(300ms);
    QVERIFY(rig.type("1357"));
    QCOMPARE(rig.host.events.last(), QStringLiteral("matched:1,3,5,7"));
    QVERIFY(PasswordHash::verify(*loadStoredPassword(t->store()), digits("1357")));
}

void PasswordViewTest::stalePauseDuringLockout()
{
    // The third wrong code locks only once its pause is over; until then the keypad is open
    // but the four dots swallow every digit.
    TestContext t;
    storeCode(t, "1234");
    ViewRig rig(t);
    rig.typeWrong();
    rig.typeWrong();
    QVERIFY(rig.type("9999"));
    // type returns true because the button took the tap, even though no fifth digit is kept.
    QVERIFY(rig.type("1"));
    QCOMPARE(rig.view->topView()->confirmationValues(), digits("9999"));
    t.clock->advance(300ms);
    QVERIFY(rig.view->isLocked());
}

void PasswordViewTest::destroyedWhileLocked()
{
    TestContext t;
    storeCode(t, "1234");
    {
        ViewRig rig(t);
        for (int i = 0; i < 3; ++i)
            rig.typeWrong();
        // Destroying the locked rig ends its background task and leaves nothing queued on the
        // clock; the stored minutes stay 2 for the next start.
        QCOMPARE(t.backgroundTasks->running, 1);
    }
    QCOMPARE(t.backgroundTasks->running, 0);
    QCOMPARE(t.clock->pendingCount(), 0);
    t.clock->advance(200s); // nothing left to run into a destroyed view
    QCOMPARE(t->store().integer(MBSAttempts::minutes), 2);
}

QTEST_GUILESS_MAIN(PasswordViewTest)
#include "tst_passwordview.moc"
