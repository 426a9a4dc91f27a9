/*
 * Drives the app shell from launch onwards through AppDelegate, against two scripted servers. One
 * server answers the /cards check and the token calls. The other is a TLS log server that answers
 * every usage event with a 201 and keeps its body. Each test builds a fresh App, may seed the
 * settings store, then calls the delegate's lifecycle entry points in order and moves the test
 * clock forward instead of sleeping. Outcomes are read back from the window's root and presented
 * controllers, the store, the recorded requests and the decoded events. QTRY macros poll because
 * the checks and events arrive asynchronously.
 */
#include "AppDelegate.h"
#include "ErrorViewController.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "Routing.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "Step0ViewController.h"
#include "TestCertificate.h"
#include "TestContext.h"
#include "Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Reply = ScriptedReply;

namespace {

// Declared ahead so App::signedInMainTabBar can use it; the definition follows the struct.
bool showsWelcomeContent(class Step0ViewController *w);

// An app with its window, an application and authorization server, and a log server
// that keeps the usage events it gets.
struct App {
    // Stands for both the application and the authorization server. Routes are set per test,
    // before didFinishLaunching, because the check goes out on its own after launch.
    ScriptedServer api;
    // Served over TLS with the shared test certificate; its PEM goes into the config so the client
    // accepts this server.
    ScriptedServer logs;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<AppDelegate> delegate;

    // Both servers must be listening before the config is built, since the config takes their base
    // URLs. Members are destroyed in reverse order, so the delegate goes before the context it was
    // built on, and the servers go last.
    App()
    {
        api.listen();
        const TestCertificate &cert = TestCertificate::shared();
        logs.listenTls(cert.certificate, cert.key);
        // Every log request gets the same created reply, so sending an event never fails and each
        // body stays recorded for events().
        logs.onAny([](const RecordedRequest &) { return Reply::json(R"({"result":"created"})", 201); });
        // The API address is passed twice, so one scripted server answers for both the application
        // and the authorization roles.
        Config config = testConfig(api.baseUrl(), api.baseUrl(), logs.baseUrl());
        config.logCertificatePem = cert.certificate.toPem();
        t = std::make_unique<TestContext>(config);
        delegate = std::make_unique<AppDelegate>(**t);
    }
    // Goes through the TestContext's own dereference to reach the AppContext it wraps.
    AppContext &ctx() { return **t; }
    Window *window() { return delegate->window(); }
    ViewController *root() { return window()->rootViewController(); }
    Step0ViewController *welcome()
    {
        // Null unless the root is a navigation controller whose bottom controller is the welcome
        // screen; value(0) gives null on an empty stack instead of asserting.
        auto *nav = qobject_cast<NavigationController *>(root());
        return nav ? qobject_cast<Step0ViewController *>(nav->viewControllers().value(0)) : nullptr;
    }
    // "action/query" of every event the log server received so far.
    QStringList events() const
    {
        QStringList out;
        for (const auto &r : logs.requests()) {
            // A body that is not a JSON object yields empty fields, so it still shows up as the
            // entry "/" rather than being skipped.
            const QJsonObject e = QJsonDocument::fromJson(r.body).object();
            out << e.value("action").toString() + "/" + e.value("quary").toString();
        }
        return out;
    }
    // Signed in and past the access code: the main tab bar alone. The welcome screen's
    // check is let finish first so that nothing of it is left pending on the clock.
    void signedInMainTabBar()
    {
        // errorType 3 makes the check fail with the generic message waited for below, which leaves
        // the welcome screen showing its content.
        api.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
        delegate->didFinishLaunching();
        QTRY_VERIFY(events().contains("error/checkAuthorizationToken: Other error!"));
        QVERIFY(showsWelcomeContent(welcome()));
        // Puts the tab bar in as root directly, with no access-code screen presented over it, so
        // any later presented controller comes from the lock rule.
        window()->setRootViewController(makeMainTabBar(ctx()));
        // Drops the launch events so that a test sees only the events it causes.
        logs.clearRequests();
    }
};

// Showing means the spinner is hidden and the next button, label1 and the image are all visible; a
// null screen counts as not showing.
bool showsWelcomeContent(Step0ViewController *w)
{
    return w && w->loading->isHidden() && !w->btnNext->isHidden() && !w->label1->isHidden() && !w->image->isHidden();
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void goodSessionOpensTheTabsUnderTheAccessCode();
    void errorTextLeavesTheWelcomeContent();
    void rejectedSessionStartsOverOnce();
    void noAnswerShowsTheErrorScreen();
    void requestsWaitForTheFirstFrame();
    void laterLaunchesSendStartApp();
    void lockRuleOnReturn_data();
    void lockRuleOnReturn();
    void timeAwayRunsFromLeavingTheActiveState_data();
    void timeAwayRunsFromLeavingTheActiveState();
    void neverASecondAccessCodeScreen();
    void becomingActiveTellsTheScreens_data();
    void becomingActiveTellsTheScreens();
    void resetFromADeepStack();
    void tabsReportTheirTags();
};

// With an account id and a token stored, an empty card list counts as a good session.
void TestShell::goodSessionOpensTheTabsUnderTheAccessCode()
{
    App a;
    a.ctx().store().setString(Keys::UserAccountId, "1001");
    a.ctx().store().setString(Keys::AccessToken, "tok");
    a.api.on("GET", "/cards", Reply::json("[]"));
    a.delegate->didFinishLaunching();
    Step0ViewController *w = a.welcome();
    QVERIFY(w);
    // Before the check is answered, the screen shows its title and spinner and nothing else.
    QCOMPARE(w->title(), QString("Добро пожаловать!"));
    QVERIFY(!w->loading->isHidden());
    QVERIFY(w->btnNext->isHidden() && w->image->isHidden() && w->label1->isHidden() && w->label2->isHidden());
    // Both flags are written synchronously by didFinishLaunching, before any answer arrives.
    QCOMPARE(a.ctx().store().text(Keys::FirstStart), QString("false"));
    QCOMPARE(a.ctx().store().flag(Keys::NeedSendCardsCount), true);

    // Polls for up to QTRY's default five seconds until the root becomes the tab bar.
    QTRY_VERIFY(qobject_cast<MyUITabBarController *>(a.root()));
    // The check goes first; the chips tab under the code loads its own data after it.
    QCOMPARE(a.api.requests().first().target, QByteArray("/cards?clientSpaceId=1001"));
    QCOMPARE(a.api.requests().first().header("Authorization"), QByteArray("Bearer tok"));
    auto *tabs = qobject_cast<MyUITabBarController *>(a.root());
    QCOMPARE(tabs->viewControllers().size(), 4);
    // The access-code screen covers the tabs, which are already built underneath.
    auto *cover = qobject_cast<NavigationController *>(tabs->presentedViewController());
    QVERIFY(cover);
    QVERIFY(cover->isOverCurrentContext());
    QCOMPARE(cover->topViewController()->className(), QString("PassCodeViewController"));
    // The window's topmost controller is the access-code screen too, so the tabs are covered and
    // not merely holding a presented controller.
    QCOMPARE(a.window()->topViewController()->className(), QString("PassCodeViewController"));
    // The chips tab under the code reports its own events as well.
    QTRY_VERIFY(a.events().contains("first start app/"));
    // Exactly one launch event, although the launch and the tab both run.
    QCOMPARE(a.events().count("first start app/"), 1);
}

// No session is stored, and the check answers with an error that carries its own message.
void TestShell::errorTextLeavesTheWelcomeContent()
{
    App a;
    a.api.on("GET", "/cards", Reply::json(R"({"errorType":500,"errorMessage":"Сервис на обслуживании"})"));
    a.delegate->didFinishLaunching();
    // Nothing stored: the welcome content shows before the check is answered.
    QVERIFY(showsWelcomeContent(a.welcome()));
    // Nothing has reached the server when didFinishLaunching returns; the request arrives only
    // once the event loop runs.
    QCOMPARE(a.api.requests().size(), 0);
    QTRY_COMPARE(a.api.requests().size(), 1);
    QVERIFY(qobject_cast<NavigationController *>(a.root()));
    // Two events, as in requestsWaitForTheFirstFrame: one launch event and the check's error with
    // the server's text after the colon.
    QTRY_COMPARE(a.events().size(), 2);
    QVERIFY(a.events().contains("error/checkAuthorizationToken: Сервис на обслуживании"));
    // With nothing stored the check still goes out, with empty values.
    QCOMPARE(a.api.last().target, QByteArray("/cards?clientSpaceId="));
    // The wire drops the blank after "Bearer"; the request carried it (checked where it is built).
    QCOMPARE(a.api.last().header("Authorization"), QByteArray("Bearer"));
}

// A 401 leads to a refresh attempt with the stored refresh token; the token endpoint rejects it,
// so the session is dropped and one restart is asked for.
void TestShell::rejectedSessionStartsOverOnce()
{
    App a;
    a.ctx().store().setString(Keys::UserAccountId, "1001");
    a.ctx().store().setString(Keys::AccessToken, "expired");
    a.ctx().store().setString(Keys::RefreshToken, "spent");
    a.api.on("GET", "/cards", Reply::json(R"({"errorType":401,"errorMessage":"Токен истёк"})"));
    a.api.on("POST", "/oauth/token", Reply::json(R"({"error":"invalid_grant"})", 400));
    QSignalSpy restarts(a.t->context, &AppContext::restartRequested);
    a.delegate->didFinishLaunching();
    // Held through a QPointer so that the replacement can be told apart even once this screen is
    // deleted.
    QPointer<Step0ViewController> first = a.welcome();
    // Waits up to 5000 ms for the restart signal.
    QVERIFY(restarts.wait(5000));
    // A fresh welcome screen runs the whole check again, now signed out: it ends on the
    // welcome content instead of starting over once more.
    QTRY_VERIFY(a.welcome() && a.welcome() != first.data());
    QTRY_VERIFY(showsWelcomeContent(a.welcome()));
    // Only one restart: the second check runs with emptied values and no longer hits the 401 path.
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(a.ctx().store().text(Keys::UserAccountId), QString());
    QCOMPARE(a.ctx().store().text(Keys::AccessToken), QString());
    // A bare "Bearer" on the last request shows that the repeated check went out with the cleared
    // token.
    QTRY_COMPARE(a.api.requests().last().header("Authorization"), QByteArray("Bearer"));
}

// With the API server closed, the check gets no answer at all, and the root becomes the error
// screen.
void TestShell::noAnswerShowsTheErrorScreen()
{
    App a;
    a.api.close();
    a.delegate->didFinishLaunching();
    QTRY_VERIFY(qobject_cast<ErrorViewController *>(a.root()));
}

// Requests are held until the first frame. The hook given to beforeReleasingRequests runs on the
// first release only. The test keeps its continuation and ends the set-up later, which then lets
// the held requests out.
void TestShell::requestsWaitForTheFirstFrame()
{
    App a;
    a.ctx().holdRequestsUntilFirstFrame();
    // A set-up put off until the first frame finishes before anything goes out: here the
    // log server's certificate becomes known only then.
    const QByteArray logCertificate = a.ctx().config().logCertificatePem;
    // The certificate is cleared here and restored only inside finishSetUp, so the log events
    // below arrive only because they waited for the set-up.
    a.ctx().setLogCertificatePem({});
    int finishedSetUps = 0;
    std::function<void()> finishSetUp;
    // The hook receives the release continuation and stores it instead of calling it, so the test
    // decides when the set-up ends.
    a.ctx().beforeReleasingRequests([&](std::function<void()> release) {
        ++finishedSetUps;
        // release is captured by value because the hook's parameter is gone once the hook returns.
        // The other captures are locals of this test and outlive the call.
        finishSetUp = [&, release] {
            a.ctx().setLogCertificatePem(logCertificate);
            release();
        };
    });
    a.api.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
    const auto launchesOnDisk = [&] {
        // A fresh SettingsStore on the same path sees only what was written to disk, not the
        // in-memory store.
        SettingsStore reread(a.t->storePath());
        return reread.contains(Keys::FirstStart);
    };
    a.delegate->didFinishLaunching();
    QVERIFY(showsWelcomeContent(a.welcome()));
    // Twenty event-loop turns give any queued send a chance to run; nothing may go out yet.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(a.api.requests().size(), 0);
    QCOMPARE(a.logs.requests().size(), 0);
    QCOMPARE(finishedSetUps, 0);
    // The launch is counted at once but reaches the disk only with the first frame.
    QVERIFY(a.ctx().store().contains(Keys::FirstStart));
    QVERIFY(!launchesOnDisk());
    a.ctx().releaseRequests();
    // The first release flushes the launch to disk and starts the set-up once.
    QVERIFY(launchesOnDisk());
    QCOMPARE(finishedSetUps, 1);
    // Until the set-up is done nothing goes out, and a second release (the fallback timer)
    // neither sends nor starts it again.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QVERIFY(a.ctx().holdsRequests());
    a.ctx().releaseRequests();
    QCOMPARE(finishedSetUps, 1);
    QCOMPARE(a.api.requests().size(), 0);
    QCOMPARE(a.logs.requests().size(), 0);
    finishSetUp();
    // Finishing the set-up calls release, which sends the held check and both events.
    QVERIFY(!a.ctx().holdsRequests());
    QTRY_COMPARE(a.events().size(), 2);
    QVERIFY(a.events().contains("first start app/"));
    QVERIFY(a.events().contains("error/checkAuthorizationToken: Other error!"));
    QCOMPARE(a.api.requests().size(), 1);
    // A release after everything has gone out neither sends anything nor runs the hook again.
    a.ctx().releaseRequests();
    QCOMPARE(finishedSetUps, 1);
}

void TestShell::laterLaunchesSendStartApp()
{
    App a;
    // Any stored FirstStart value makes this a later launch, reported as "start app/" instead of a
    // first start.
    a.ctx().store().setString(Keys::FirstStart, "anything");
    a.api.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
    a.delegate->didFinishLaunching();
    QTRY_VERIFY(a.events().contains("start app/"));
    QTRY_VERIFY(a.events().contains("error/checkAuthorizationToken: Other error!"));
}

void TestShell::lockRuleOnReturn_data()
{
    QTest::addColumn<int>("secondsAway");
    QTest::addColumn<bool>("asks");
    // A negative value means milliseconds. For example, -30900 advances the clock 30900 ms, which
    // is 30 whole seconds and does not ask; 31 s does ask. So the code is asked only above 30
    // whole seconds.
    QTest::newRow("30 s") << 30 << false;
    QTest::newRow("30.9 s is 30 whole seconds") << -30900 << false;
    QTest::newRow("31 s") << 31 << true;
    QTest::newRow("an hour") << 3600 << true;
}

void TestShell::lockRuleOnReturn()
{
    QFETCH(int, secondsAway);
    QFETCH(bool, asks);
    App a;
    a.signedInMainTabBar();
    // Leaving the active state starts the time away; didBecomeActive compares the clock against
    // that moment.
    a.delegate->willResignActive();
    if (secondsAway < 0)
        a.t->clock->advance(std::chrono::milliseconds(-secondsAway));
    else
        a.t->clock->advance(std::chrono::seconds(secondsAway));
    a.delegate->didBecomeActive();
    QCOMPARE(isAccessCodeShown(a.ctx()), asks);
    // signedInMainTabBar leaves nothing presented, so a presented controller exists exactly when
    // the code is asked for.
    QCOMPARE(a.root()->presentedViewController() != nullptr, asks);
}

void TestShell::timeAwayRunsFromLeavingTheActiveState_data()
{
    QTest::addColumn<QStringList>("steps"); // platform states, and "+N" for N seconds passing
    QTest::addColumn<bool>("asks");
    // Time away counts from the first step out of active. For example, inactive 10 s then hidden
    // 25 s is 35 s and asks, while hidden 30 s followed by inactive is still 30 s and does not. A
    // return to active in between restarts the count.
    QTest::newRow("inactive, 35 s, hidden, active") << QStringList{"inactive", "+35", "hidden", "active"} << true;
    QTest::newRow("inactive 10 s, hidden 25 s") << QStringList{"inactive", "+10", "hidden", "+25", "active"} << true;
    QTest::newRow("inactive 10 s, suspended 21 s") << QStringList{"inactive", "+10", "suspended", "+21", "active"}
                                                   << true;
    QTest::newRow("hidden 30 s, then inactive") << QStringList{"hidden", "+30", "inactive", "active"} << false;
    QTest::newRow("two short absences") << QStringList{"inactive", "+20", "active", "hidden", "+20", "active"} << false;
    QTest::newRow("active all along") << QStringList{"+40", "active"} << false;
}

void TestShell::timeAwayRunsFromLeavingTheActiveState()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, asks);
    const QHash<QString, Qt::ApplicationState> states{{"active", Qt::ApplicationActive},
                                                      {"inactive", Qt::ApplicationInactive},
                                                      {"hidden", Qt::ApplicationHidden},
                                                      {"suspended", Qt::ApplicationSuspended}};
    App a;
    a.signedInMainTabBar();
    // An explicit active state first gives the delegate a known starting point for the steps.
    a.delegate->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!isAccessCodeShown(a.ctx()));
    for (const QString &step : steps) {
        if (step.startsWith('+'))
            a.t->clock->advance(std::chrono::seconds(step.mid(1).toInt()));
        else
            a.delegate->applicationStateChanged(states.value(step));
    }
    QCOMPARE(isAccessCodeShown(a.ctx()), asks);
}

void TestShell::neverASecondAccessCodeScreen()
{
    App a;
    a.signedInMainTabBar();
    // Two returns, each after two minutes away; the second one finds the code already shown.
    for (int round = 0; round < 2; ++round) {
        a.delegate->willResignActive();
        a.t->clock->advance(2min);
        a.delegate->didBecomeActive();
    }
    auto *cover = a.root()->presentedViewController();
    QVERIFY(cover);
    // The cover has nothing presented over it, so no second access-code screen was stacked.
    QCOMPARE(cover->presentedViewController(), nullptr);
    int codeScreens = 0;
    // Counts access-code screens anywhere in the visible chain, not only at its top.
    for (ViewController *vc : a.window()->visibleChain())
        codeScreens += vc->className() == "PassCodeViewController";
    QCOMPARE(codeScreens, 1);

    // Away from the main tabs (welcome or sign-in screens) nothing is laid over.
    App b;
    b.api.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
    b.delegate->didFinishLaunching();
    b.delegate->willResignActive();
    b.t->clock->advance(5min);
    b.delegate->didBecomeActive();
    QVERIFY(!isAccessCodeShown(b.ctx()));
}

// Screens that keep live figures hear of every return, whatever else happens on it.
void TestShell::becomingActiveTellsTheScreens_data()
{
    QTest::addColumn<int>("secondsAway");
    QTest::addColumn<bool>("asks");
    QTest::newRow("a short absence") << 5 << false;
    QTest::newRow("a long one asks for the code too") << 120 << true;
}

void TestShell::becomingActiveTellsTheScreens()
{
    QFETCH(int, secondsAway);
    QFETCH(bool, asks);
    App a;
    a.signedInMainTabBar();
    // The signal fires once on return and not on leaving, whether or not the code is asked for.
    QSignalSpy told(&a.ctx(), &AppContext::becameActive);
    a.delegate->willResignActive();
    QCOMPARE(told.count(), 0);
    a.t->clock->advance(std::chrono::seconds(secondsAway));
    a.delegate->didBecomeActive();
    QCOMPARE(told.count(), 1);
    QCOMPARE(isAccessCodeShown(a.ctx()), asks);
}

void TestShell::resetFromADeepStack()
{
    App a;
    a.signedInMainTabBar();
    auto *tabs = qobject_cast<MyUITabBarController *>(a.root());
    QPointer<ViewController> oldRoot = tabs;
    auto *cards = qobject_cast<NavigationController *>(tabs->viewControllers().at(0));
    // Two pushed screens, the deeper one animated, then a screen presented over it, so the reset
    // has to tear down a stack, an animation and a presentation.
    cards->pushViewController(new ViewController(a.ctx()), false);
    QPointer<ViewController> deep = new ViewController(a.ctx());
    cards->pushViewController(deep, true);
    deep->present(new ViewController(a.ctx()), false);
    a.ctx().store().setString(Keys::AccessToken, "tok");

    // The reset puts a welcome screen in at once and clears the stored token. The old root is gone
    // only after the event loop runs, and by then the deep screen is gone too.
    resetSession(a.ctx(), true);
    QVERIFY(a.welcome());
    QCOMPARE(a.ctx().store().text(Keys::AccessToken), QString());
    QTRY_VERIFY(oldRoot.isNull());
    QVERIFY(deep.isNull());
    QTRY_VERIFY(showsWelcomeContent(a.welcome()));
}

void TestShell::tabsReportTheirTags()
{
    App a;
    a.signedInMainTabBar();
    auto *tabs = qobject_cast<MyUITabBarController *>(a.root());
    QStringList titles;
    for (ViewController *tab : tabs->viewControllers())
        titles << QString("%1:%2:%3").arg(tab->tabTitle(), tab->tabImage()).arg(tab->tabTag());
    QCOMPARE(titles, (QStringList{"Мои счета:cards:0", "Услуги:services:1", "Профиль:profile:2", "Настройки:settings:3"}));
    // Selects every tab once, in a scrambled order; each selection must be accepted and yields one
    // click event.
    for (int i : {2, 1, 3, 0})
        QVERIFY(tabs->selectTab(i));
    auto clicks = [&] { return a.events().filter("btn click/"); };
    QTRY_COMPARE(clicks().size(), 4);
    // Waits 50 ms so that any extra click event would arrive before the exact comparison.
    QTest::qWait(50);
    // Events travel on their own and may arrive in any order.
    QStringList received = clicks();
    received.sort();
    QCOMPARE(received, (QStringList{"btn click/menu acc", "btn click/menu card", "btn click/menu services",
                                    "btn click/menu settings"}));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
