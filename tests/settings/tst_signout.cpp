/*
 * Runs the whole app shell, from AppDelegate through the main tab bar, to check what sign-out
 * clears and what it keeps. SignedInApp fills the store with session values and with values that
 * must survive. It also plants cookies for the authorization server on http and https plus one for
 * another host, then launches the app and installs the tab bar. Tests open the profile tab and
 * then either answer the exit alert or let the backend reject the session. Afterwards they inspect
 * the window's root, the store, the cookie jar and the recorded events.
 */
#include "AlertController.h"
#include "AppDelegate.h"
#include "FakeBackend.h"
#include "MBSTopPasswordView.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "PassCodeViewController.h"
#include "PasswordStorage.h"
#include "ProfileViewController.h"
#include "Routing.h"
#include "SettingsKeys.h"
#include "Step0ViewController.h"
#include "Window.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTest>

using Reply = ScriptedReply;

namespace {

// The expected prompt for creating a new access code; the trailing space is part of the text.
const QString newCodePrompt = QStringLiteral("Пожалуйста придумайте и установите 4-значный Код Доступа к приложению. ");

// The app with its shell on a device that is signed in, past the access code, with the
// values sign-out must keep and the login session of the authorization server in memory.
struct SignedInApp {
    // Members are built as declared: b, then t, then delegate. The stored password 2580, the
    // quantity, minutes, biometrics flag, card names and first-start flag must survive sign-out.
    // The account, phone and the three tokens must not.
    SignedInApp() : t(b.config), delegate(*t)
    {
        b.server.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
        b.server.on("GET", "/clientSpaces/77",
                    Reply::json(R"({"id":77,"firstName":"Анна","lastName":"Иванова","middleName":"Сергеевна","mobilePhone":9161234567,"projectId":"murvo"})"));
        SettingsStore &store = t->store();
        store.setString(Keys::UserAccountId, QStringLiteral("77"));
        store.setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
        store.setString(Keys::SimpleAuthToken, QStringLiteral("signup-0"));
        store.setString(Keys::AccessToken, QStringLiteral("acc-0"));
        store.setString(Keys::RefreshToken, QStringLiteral("ref-0"));
        UserInfo{QStringLiteral("Анна"), QStringLiteral("Иванова"), QStringLiteral("Сергеевна")}.save(store);
        saveStoredPassword(store, {"2", "5", "8", "0"});
        store.setInteger(Keys::quantity, 2);
        store.setInteger(Keys::minutes, 1);
        store.setBoolean(Keys::isBiometricsActivate, true);
        store.setStringDictionary(Keys::CardNames, {{QStringLiteral("4601234567890"), QStringLiteral("Мой браслет")}});
        store.setString(Keys::FirstStart, QStringLiteral("false"));
        // The install id is kept so a test can check that sign-out leaves the same one.
        appId = getAppID(store);

        QNetworkCookieJar *jar = t->network().cookieJar();
        QNetworkCookie session("SESSION", "signed");
        session.setPath("/");
        jar->setCookiesFromUrl({session}, b.server.url("/login"));
        QNetworkCookie secure("SECURE_SESSION", "signed");
        secure.setPath("/");
        // A secure cookie is only returned for https, so it is set on the https URL.
        secure.setSecure(true);
        jar->setCookiesFromUrl({secure}, QUrl("https://127.0.0.1/"));
        QNetworkCookie other("keep", "1");
        jar->setCookiesFromUrl({other}, QUrl("http://other.example/"));

        // Launching first gives the delegate its window; the root is then replaced with the main
        // tab bar, so the app starts past the access code.
        delegate.didFinishLaunching();
        window()->setRootViewController(makeMainTabBar(*t));
    }
    Window *window() const { return delegate.window(); }
    // Returns null once the root is no longer the tab bar, which is how tests see that sign-out
    // happened.
    MyUITabBarController *tabs() const { return qobject_cast<MyUITabBarController *>(window()->rootViewController()); }
    ProfileViewController *openProfile()
    {
        // Tab 2 is the profile. The result is null if the tab bar refuses the selection.
        if (!tabs()->selectTab(2))
            return nullptr;
        return qobject_cast<ProfileViewController *>(window()->topViewController());
    }
    Step0ViewController *welcome() const
    {
        // After sign-out the root is a navigation stack whose first screen is Step0. Any other
        // root gives null.
        auto *nav = qobject_cast<NavigationController *>(window()->rootViewController());
        return nav ? qobject_cast<Step0ViewController *>(nav->viewControllers().value(0)) : nullptr;
    }
    // Counts the cookies the jar would send to url, which tells whether a session cookie survived.
    int cookiesOf(const QUrl &url) const { return int(t->network().cookieJar()->cookiesForUrl(url).size()); }

    FakeBackend b;
    TestContext t;
    AppDelegate delegate;
    QString appId;
};

} // namespace

class TestSignOut : public QObject {
    Q_OBJECT
private slots:
    void cancelKeepsEverything();
    void signOutForgetsTheSessionAndTheCode();
    void nextSignInChoosesANewCode();
    void rejectedSessionKeepsTheCode();
};

void TestSignOut::cancelKeepsEverything()
{
    SignedInApp app;
    ProfileViewController *profile = app.openProfile();
    QVERIFY(profile);
    // Waiting for the fetched name ensures the profile has finished loading before cancel is
    // pressed.
    QTRY_COMPARE(profile->name->text(), QStringLiteral("Анна"));
    QVERIFY(profile->btnExit->tap());
    QVERIFY(qobject_cast<AlertController *>(app.window()->topViewController())->pressButtonTitled("Отмена"));
    QCOMPARE(app.window()->topViewController(), profile);
    QVERIFY(app.tabs());
    QCOMPARE(app.t->store().text(Keys::AccessToken), QStringLiteral("acc-0"));
    QVERIFY(loadStoredPassword(app.t->store()));
    QCOMPARE(app.cookiesOf(app.b.server.url("/login")), 1);
}

void TestSignOut::signOutForgetsTheSessionAndTheCode()
{
    SignedInApp app;
    ProfileViewController *profile = app.openProfile();
    QVERIFY(profile->btnExit->tap());
    QVERIFY(qobject_cast<AlertController *>(app.window()->topViewController())->pressButtonTitled("Выйти"));

    // The welcome screen is the root again.
    QVERIFY(app.welcome());
    QVERIFY(!app.tabs());
    const SettingsStore &store = app.t->store();
    for (const NSUserDefaults::Key &key : {Keys::UserAccountId, Keys::UserPhoneId, Keys::SimpleAuthToken,
                                           Keys::AccessToken, Keys::RefreshToken})
        QCOMPARE(store.text(key), QString());
    QVERIFY(!store.contains(Keys::UserInfo));
    QVERIFY(!store.contains(Keys::done));
    // What stays.
    QCOMPARE(store.integer(Keys::quantity), std::optional<qint64>(2));
    QCOMPARE(store.integer(Keys::minutes), std::optional<qint64>(1));
    QCOMPARE(store.boolean(Keys::isBiometricsActivate), std::optional<bool>(true));
    QCOMPARE(store.stringDictionary(Keys::CardNames)->value("4601234567890"), QStringLiteral("Мой браслет"));
    QCOMPARE(store.text(Keys::FirstStart), QStringLiteral("false"));
    QCOMPARE(store.text(Keys::AppID), app.appId);
    // The authorization server's login session is gone from memory, on both schemes;
    // other sites keep theirs.
    QCOMPARE(app.cookiesOf(app.b.server.url("/login")), 0);
    QCOMPARE(app.cookiesOf(QUrl("https://127.0.0.1/")), 0);
    QCOMPARE(app.cookiesOf(QUrl("http://other.example/")), 1);
    // One click comes from selecting the profile tab and one from confirming the logout.
    QTRY_COMPARE(app.b.events("btn click").size(), 2);
    QStringList clicks = app.b.events("btn click");
    clicks.sort(); // events travel on their own
    QCOMPARE(clicks, (QStringList{"acc info logout", "menu acc"}));
    // No backend call of its own.
    QVERIFY(app.b.requests("POST", "/logout").isEmpty());
}

void TestSignOut::nextSignInChoosesANewCode()
{
    SignedInApp app;
    QVERIFY(app.openProfile()->btnExit->tap());
    QVERIFY(qobject_cast<AlertController *>(app.window()->topViewController())->pressButtonTitled("Выйти"));
    QVERIFY(app.welcome());

    // Another number signs in.
    app.t->store().setString(Keys::UserPhoneId, QStringLiteral("9035550011"));
    QString failure;
    // Code 4321 is passed to step1. The callback appends "!", so a reported failure leaves failure
    // non-empty even when its message is empty.
    OAuthHelper::step1(*app.t, 4321, [&failure](const QString &message) { failure = message + QStringLiteral("!"); });
    QTRY_VERIFY(app.tabs());
    QVERIFY(failure.isEmpty());
    // With the stored code removed by sign-out, the tab bar presents the code screen in creating
    // mode: changeCode is false and the new-code prompt is shown.
    auto *stack = qobject_cast<NavigationController *>(app.tabs()->presentedViewController());
    QVERIFY(stack);
    auto *code = qobject_cast<PassCodeViewController *>(stack->topViewController());
    QVERIFY(code);
    QVERIFY(!code->changeCode());
    QCOMPARE(code->lblPasswordRequest()->text(), newCodePrompt);
    // The new sign-in leaves the fake server's next access token, acc-1, in place of the cleared
    // acc-0.
    QCOMPARE(app.t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
}

void TestSignOut::rejectedSessionKeepsTheCode()
{
    SignedInApp app;
    // This replaces the constructor's account reply before the profile opens, so every account
    // request is rejected.
    app.b.server.on("GET", "/clientSpaces/77", Reply::json(R"({"errorType":401})"));
    QVERIFY(app.openProfile());
    // Renewed once, rejected again: the session ends, the code stays.
    QTRY_VERIFY(app.welcome());
    // Two requests: the first one and the retry after renewal.
    QCOMPARE(app.b.requests("GET", "/clientSpaces/77").size(), 2);
    QCOMPARE(app.t->store().text(Keys::AccessToken), QString());
    QVERIFY(loadStoredPassword(app.t->store()));
    // The 50 ms wait gives a late logout click time to be recorded before the test checks that it
    // is absent.
    QTest::qWait(50);
    QVERIFY(!app.b.events("btn click").contains("acc info logout"));
}

QTEST_MAIN(TestSignOut)
#include "tst_signout.moc"
