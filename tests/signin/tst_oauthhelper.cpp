#include "FakeBackend.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "SettingsKeys.h"
#include "Window.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTest>
#include <QUrlQuery>

class TestOAuthHelper : public QObject {
    Q_OBJECT
private slots:
    void signsInWithCookiesAlongTheChain();
    void failures_data();
    void failures();
    void formToken_data();
    void formToken();
    void authorizationCode_data();
    void authorizationCode();
    void failedSecondAuthorizationDoesNotStopTheExchange();
    void withoutWindowTheTokensAreStillStored();
    void signUpToken();
};

namespace {

struct Outcome {
    int calls = 0;
    QString message;
};

// Starts a chain whose error callback counts into `out`.
void start(TestContext &t, qint64 code, Outcome &out)
{
    OAuthHelper::step1(*t, code, [&out](const QString &message) {
        ++out.calls;
        out.message = message;
    });
}

void storeOldSession(TestContext &t)
{
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    t->store().setString(Keys::AccessToken, QStringLiteral("old-access"));
    t->store().setString(Keys::RefreshToken, QStringLiteral("old-refresh"));
}

} // namespace

void TestOAuthHelper::signsInWithCookiesAlongTheChain()
{
    FakeBackend b;
    TestContext t(b.config);
    storeOldSession(t);
    Window windowObject(*t);
    Window *window = &windowObject;
    window->setRootViewController(new ViewController(*t));
    // A stale login session of the backend host, and a cookie of another site.
    QNetworkCookieJar *jar = t->network().cookieJar();
    QNetworkCookie stale("SESSION", "stale");
    stale.setPath("/");
    jar->setCookiesFromUrl({stale}, b.server.url("/login"));
    QNetworkCookie other("keep", "1");
    jar->setCookiesFromUrl({other}, QUrl("http://other.example/"));

    Outcome out;
    start(t, 123456, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    QCOMPARE(t->store().text(Keys::RefreshToken), QStringLiteral("ref-1"));
    QCOMPARE(out.calls, 0);

    // The stale session was not sent: the chain started logged out.
    const auto authorize = b.requests("GET", "/oauth/authorize");
    QVERIFY(authorize.size() >= 2);
    QVERIFY(!authorize.first().cookies().contains("SESSION"));
    QCOMPARE(jar->cookiesForUrl(QUrl("http://other.example/")).size(), 1);
    // The login page's cookie went back with the form, the new one onwards.
    QCOMPARE(b.requests("GET", "/login").last().cookies().value("SESSION"), QByteArray("fresh"));
    const RecordedRequest login = b.requests("POST", "/login").last();
    QCOMPARE(login.cookies().value("SESSION"), QByteArray("fresh"));
    QCOMPARE(login.body, QByteArray("username=9161234567&password=123456&_csrf=tok-123"));
    QCOMPARE(authorize.last().cookies().value("SESSION"), QByteArray("signed"));
    const RecordedRequest token = b.requests("POST", "/oauth/token").last();
    QCOMPARE(token.cookies().value("SESSION"), QByteArray("signed"));
    QVERIFY2(token.body.startsWith("grant_type=authorization_code&code=AUTH1&client_id=murvoUser&"), token.body);

    // The whole window starts over on the main tab bar with the access code over it.
    auto *tabs = qobject_cast<MyUITabBarController *>(window->rootViewController());
    QVERIFY(tabs);
    auto *codeStack = qobject_cast<NavigationController *>(tabs->presentedViewController());
    QVERIFY(codeStack);
    QVERIFY(codeStack->isOverCurrentContext());
    QCOMPARE(codeStack->topViewController()->className(), QStringLiteral("PassCodeViewController"));
    QVERIFY(!t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary()).contains("error"));
}

void TestOAuthHelper::failures_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("events");

    QTest::newRow("login page unreachable") << "dropLoginPage" << "" << 0;
    QTest::newRow("no form-token marker") << "noMarker" << "" << 0;
    QTest::newRow("marker in other letter case") << "upperMarker" << "" << 0;
    QTest::newRow("no terminator after the marker") << "noTerminator" << "" << 0;
    QTest::newRow("form post cut off") << "dropLoginPost" << "" << 0;
    QTest::newRow("wrong code: back to the login page") << "wrongCode" << "" << 0;
    QTest::newRow("state before code") << "stateFirst" << "" << 0;
    QTest::newRow("code without state") << "noState" << "" << 0;
    QTest::newRow("login page without end") << "endlessLoginPage" << "" << 0;
    QTest::newRow("redirect page without end") << "endlessRedirectPage" << "" << 0;
    QTest::newRow("token endpoint error") << "tokenError" << "Код устарел" << 1;
    QTest::newRow("token endpoint error without message") << "tokenErrorNoMessage" << "Other error!" << 1;
    QTest::newRow("token answer not a token") << "tokenHtml" << "obj == null!!!" << 1;
}

void TestOAuthHelper::failures()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(int, events);

    FakeBackend b;
    if (change == "dropLoginPage")
        b.dropLoginPage = true;
    else if (change == "noMarker")
        b.loginPage = "<html><form><input name=\"_csrf\" value=\"x\"/></form></html>";
    else if (change == "upperMarker")
        b.loginPage = "<html><INPUT name=\"_csrf\" type=\"hidden\" value=\"x\"/></html>";
    else if (change == "noTerminator")
        b.loginPage = "<html><input name=\"_csrf\" type=\"hidden\" value=\"x\"></html>";
    else if (change == "dropLoginPost")
        b.dropLoginPost = true;
    else if (change == "wrongCode")
        b.loginLocation = b.server.url("/login?error").toEncoded();
    else if (change == "stateFirst")
        b.loginLocation = b.codeAddress("state=S1&code=AUTH1");
    else if (change == "noState")
        b.loginLocation = b.codeAddress("code=AUTH1");
    else if (change == "endlessLoginPage")
        b.server.on("GET", "/login", ScriptedReply::stream(QByteArray(65536, ' ')));
    else if (change == "endlessRedirectPage")
        b.server.on("GET", "/webjars/springfox-swagger-ui/oauth2-redirect.html", ScriptedReply::stream(QByteArray("<p>").repeated(20000)));
    else if (change == "tokenError")
        b.tokenReply = ScriptedReply::json(R"({"errorType":400,"errorMessage":"Код устарел"})");
    else if (change == "tokenErrorNoMessage")
        b.tokenReply = ScriptedReply::json(R"({"errorType":400})");
    else if (change == "tokenHtml")
        b.tokenReply = ScriptedReply::html("<html>Bad Request</html>", 400);

    TestContext t(b.config);
    storeOldSession(t);
    Window windowObject(*t);
    Window *window = &windowObject;
    auto *root = new ViewController(*t);
    window->setRootViewController(root);

    Outcome out;
    start(t, 123456, out);
    QTRY_COMPARE(out.calls, 1);
    QCOMPARE(out.message, message);
    // Nothing half-stored, nothing re-routed.
    QCOMPARE(t->store().text(Keys::AccessToken), QStringLiteral("old-access"));
    QCOMPARE(t->store().text(Keys::RefreshToken), QStringLiteral("old-refresh"));
    QCOMPARE(window->rootViewController(), root);
    QVERIFY(!root->presentedViewController());
    // Exactly the exchange's failure is reported, once, before the callback ran.
    const IntegerDictionary counts = t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary());
    QCOMPARE(counts.value("error", 1) - 1, events);
    if (events) {
        QTRY_COMPARE(b.events("error").size(), 1);
        QCOMPARE(b.events("error").first(), "getOAthToken: " + message);
    } else {
        QVERIFY(b.requests("POST", "/oauth/token").isEmpty());
    }
    QCOMPARE(out.calls, 1);
}

void TestOAuthHelper::formToken_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("posted");
    const QByteArray marker = "<input name=\"_csrf\" type=\"hidden\" value=\"";
    QTest::newRow("marker twice: the first wins") << FakeBackend::page("first") + FakeBackend::page("second")
                                                  << QByteArray("first");
    QTest::newRow("empty token posted as it is") << FakeBackend::page("") << QByteArray("");
    QTest::newRow("no trimming, no entity decoding") << FakeBackend::page(" a&amp;b ") << QByteArray(" a&amp;b ");
    QTest::newRow("terminator of a later tag") << marker + "abc\"><p>\"/>" << QByteArray("abc\"><p>");
}

void TestOAuthHelper::formToken()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, posted);
    FakeBackend b;
    b.loginPage = page;
    TestContext t(b.config);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    // The form encoding carries the scraped text; decoded it is exactly what stood there.
    const QUrlQuery form(QString::fromLatin1(b.requests("POST", "/login").last().body));
    QCOMPARE(form.queryItemValue("username", QUrl::FullyDecoded), QStringLiteral("9161234567"));
    QCOMPARE(form.queryItemValue("password", QUrl::FullyDecoded), QStringLiteral("7"));
    QCOMPARE(form.queryItemValue("_csrf", QUrl::FullyDecoded), QString::fromUtf8(posted));
    QVERIFY(form.hasQueryItem("_csrf"));
}

void TestOAuthHelper::authorizationCode_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("code before state") << QByteArray("code=AUTH1&state=S1") << QByteArray("AUTH1");
    QTest::newRow("not decoded") << QByteArray("code=A%2FB&state=S1") << QByteArray("A%2FB");
    QTest::newRow("up to the state, whatever is between") << QByteArray("code=C1&x=1&state=S1")
                                                          << QByteArray("C1&x=1");
    QTest::newRow("first code=") << QByteArray("x=1&code=C2&state=S1&code=C3") << QByteArray("C2");
}

void TestOAuthHelper::authorizationCode()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, code);
    FakeBackend b;
    b.loginLocation = b.codeAddress(query);
    TestContext t(b.config);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    const QUrlQuery form(QString::fromLatin1(b.requests("POST", "/oauth/token").last().body));
    QCOMPARE(form.queryItemValue("code", QUrl::FullyDecoded), QString::fromUtf8(code));
    QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("authorization_code"));
}

void TestOAuthHelper::failedSecondAuthorizationDoesNotStopTheExchange()
{
    FakeBackend b;
    b.dropSecondAuthorize = true;
    TestContext t(b.config);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    QCOMPARE(out.calls, 0);
    QVERIFY(b.requests("POST", "/oauth/token").last().body.contains("code=AUTH1&"));
}

void TestOAuthHelper::withoutWindowTheTokensAreStillStored()
{
    FakeBackend b;
    TestContext t(b.config);
    storeOldSession(t);
    QVERIFY(!Window::key(*t));
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::RefreshToken), QStringLiteral("ref-1"));
    QCOMPARE(out.calls, 0);
}

void TestOAuthHelper::signUpToken()
{
    FakeBackend b;
    TestContext t(b.config);
    int successes = 0;
    QStringList errors;
    OAuthHelper::getToken1(*t, [&] { ++successes; }, [&](const QString &m) { errors << m; });
    QTRY_COMPARE(successes, 1);
    QCOMPARE(t->store().text(Keys::SimpleAuthToken), QStringLiteral("signup-1"));
    const RecordedRequest r = b.requests("POST", "/oauth/token").last();
    QCOMPARE(r.rawQuery, QByteArray("grant_type=client_credentials"));
    QCOMPARE(r.header("Authorization"), "Basic " + QByteArray("murvoApp:aPp-s3cr3t").toBase64());

    b.clientTokenReply = ScriptedReply::json(R"({"errorType":500,"errorMessage":"Сервис недоступен"})");
    t->store().setString(Keys::SimpleAuthToken, QStringLiteral("kept"));
    OAuthHelper::getToken1(*t, [&] { ++successes; }, [&](const QString &m) { errors << m; });
    QTRY_COMPARE(errors, QStringList{QStringLiteral("Сервис недоступен")});
    QCOMPARE(successes, 1);
    QCOMPARE(t->store().text(Keys::SimpleAuthToken), QStringLiteral("kept"));
}

QTEST_MAIN(TestOAuthHelper)
#include "tst_oauthhelper.moc"
