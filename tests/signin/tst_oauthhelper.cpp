/*
 * Tests OAuthHelper's sign-in chain against FakeBackend. step1 takes the code, clears the backend
 * host's cookies and then walks this path: authorize, the login page, the form post carrying the
 * stored phone id, the code and the scraped token, the code address, and finally the token
 * exchange. The returned tokens are stored and the navigator is asked for the main tab bar. Each
 * test builds a backend, a TestContext on its config and a TestNavigator that records routing
 * requests. An old session is stored first, so a failure, which must call the error callback once
 * and leave those tokens alone, can be told from success. getToken1's client-credentials path is
 * tested separately.
 */
#include "FakeBackend.h"
#include "TestNavigator.h"
#include "NavigationController.h"
#include "OAuthHelper.h"
#include "SettingsKeys.h"
#include "Window.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTest>
#include <QUrlQuery>

#include <zlib.h>

class TestOAuthHelper : public QObject {
    Q_OBJECT
private slots:
    void signsInWithCookiesAlongTheChain();
    void clearsTheHostsCookiesOfBothSchemes();
    void redirectsAreFollowedAsABrowserWould_data();
    void redirectsAreFollowedAsABrowserWould();
    void redirectsThatLeadNowhere_data();
    void redirectsThatLeadNowhere();
    void packedAnswers_data();
    void packedAnswers();
    void eachRequestGoesOutOnceOverKeptAliveConnections();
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

// Calls counts invocations of the error callback and message keeps the last text; calls stays 0 on
// success.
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

// `data` packed as a server would send it: gzip (windowBits 31), zlib-wrapped deflate
// (15) or bare deflate (-15).
QByteArray pack(const QByteArray &data, int windowBits)
{
    // Returns an empty array if the deflate stream cannot be set up. The output buffer is sized by
    // deflateBound, so one Z_FINISH call fits the whole result, and it is trimmed to total_out
    // afterwards.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void storeOldSession(TestContext &t)
{
    // The phone id becomes the posted username; the old tokens are what every failure must leave
    // in place.
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    t->store().setString(Keys::AccessToken, QStringLiteral("old-access"));
    t->store().setString(Keys::RefreshToken, QStringLiteral("old-refresh"));
}

} // namespace

void TestOAuthHelper::signsInWithCookiesAlongTheChain()
{
    FakeBackend b;
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Window windowObject(*t);
    Window *window = &windowObject;
    window->setRootViewController(new ViewController(*t));
    // A stale login session of the backend host, and a cookie of another site.
    QNetworkCookieJar *jar = t->network().cookieJar();
    // A stale SESSION for the backend's login address, and a cookie of an unrelated site that must
    // survive the chain.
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
    // Two authorize requests: one before the login form and one after it.
    QCOMPARE(authorize.size(), 2);
    // Every request of the chain, redirects and the exchange included, asks for exactly
    // these codings.
    QCOMPARE(b.server.requestCount(), 7);
    for (const RecordedRequest &r : b.server.requests())
        QCOMPARE(r.header("Accept-Encoding"), QByteArray("gzip, deflate"));
    // The first authorize carries no SESSION, so the host's cookies were cleared before the chain
    // began, while the other site's cookie stays.
    QVERIFY(!authorize.first().cookies().contains("SESSION"));
    QCOMPARE(jar->cookiesForUrl(QUrl("http://other.example/")).size(), 1);
    // The login page's cookie went back with the form, the new one onwards.
    QCOMPARE(b.requests("GET", "/login").last().cookies().value("SESSION"), QByteArray("fresh"));
    const RecordedRequest login = b.requests("POST", "/login").last();
    QCOMPARE(login.cookies().value("SESSION"), QByteArray("fresh"));
    // The username comes from the stored phone id, the password is the code passed to step1
    // (123456), and _csrf is the token scraped from the login page.
    QCOMPARE(login.body, QByteArray("username=9161234567&password=123456&_csrf=tok-123"));
    QCOMPARE(authorize.last().cookies().value("SESSION"), QByteArray("signed"));
    const RecordedRequest token = b.requests("POST", "/oauth/token").last();
    QCOMPARE(token.cookies().value("SESSION"), QByteArray("signed"));
    // QVERIFY2 prints the actual body when the prefix check fails.
    QVERIFY2(token.body.startsWith("grant_type=authorization_code&code=AUTH1&client_id=murvoUser&"), token.body);

    // The whole window starts over on the main tab bar with the access code over it.
    QCOMPARE(navigator.requests, QStringList{"mainTabBar"});
    // A successful chain records no "error" action count.
    QVERIFY(!t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary()).contains("error"));
}

// An https authorization server keeps its session in a Secure cookie, which the jar only
// hands out for https addresses; it must go as well, or the next sign-in skips the form.
void TestOAuthHelper::clearsTheHostsCookiesOfBothSchemes()
{
    FakeBackend b;
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    QNetworkCookieJar *jar = t->network().cookieJar();
    QNetworkCookie secure("SECURE_SESSION", "stale");
    secure.setPath("/");
    secure.setSecure(true);
    QVERIFY(jar->setCookiesFromUrl({secure}, QUrl("https://127.0.0.1/")));
    QNetworkCookie plain("SESSION", "stale");
    plain.setPath("/");
    QVERIFY(jar->setCookiesFromUrl({plain}, QUrl("http://127.0.0.1/")));
    QNetworkCookie other("keep", "1");
    QVERIFY(jar->setCookiesFromUrl({other}, QUrl("https://other.example/")));

    // Both the Secure and the plain cookie are handed out for https, but only the plain one would
    // be for http.
    QCOMPARE(jar->cookiesForUrl(QUrl("https://127.0.0.1/")).size(), 2);

    Outcome out;
    start(t, 7, out);
    // Checked straight after start, without waiting: the host's cookies are cleared synchronously
    // inside step1, for both schemes.
    QVERIFY(jar->cookiesForUrl(QUrl("https://127.0.0.1/")).isEmpty());
    QVERIFY(jar->cookiesForUrl(QUrl("http://127.0.0.1/")).isEmpty());
    QCOMPARE(jar->cookiesForUrl(QUrl("https://other.example/")).size(), 1);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
}

// The network layer's own redirect handling sometimes sent an authorization request a
// second time over a kept-alive connection; a late duplicate could then replace the
// session cookie of the next attempt. Every hop of every sign-in goes out exactly once.
void TestOAuthHelper::eachRequestGoesOutOnceOverKeptAliveConnections()
{
    FakeBackend b;
    b.server.setKeepAlive(60000);
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    // Thirty full sign-ins in a row over one kept-alive server.
    constexpr int signIns = 30;
    for (int i = 0; i < signIns; ++i) {
        // The token is cleared each round so that QTRY waits for the new one rather than seeing
        // the last round's.
        t->store().setString(Keys::AccessToken, QString());
        Outcome out;
        start(t, 7, out);
        QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
        QCOMPARE(out.calls, 0);
    }
    QTest::qWait(50); // a late duplicate would land here
    QHash<QString, int> perPath;
    for (const RecordedRequest &r : b.server.requests())
        ++perPath[r.method + ' ' + r.path];
    const QHash<QString, int> expected{
        {"GET /oauth/authorize", 2 * signIns},
        {"GET /login", signIns},
        {"POST /login", signIns},
        {"GET /webjars/springfox-swagger-ui/oauth2-redirect.html", 2 * signIns},
        {"POST /oauth/token", signIns},
    };
    QCOMPARE(perPath, expected);
    // The connections were kept open and used again.
    QVERIFY2(b.server.connectionCount() < b.server.requestCount() / 4,
             qPrintable(QString::number(b.server.connectionCount())));
}

// The form post's redirect: 303, and 301/302 after a POST, go on as a GET without the form;
// 307 and 308 post the form again to the new address. Each hop carries the chain's headers.
void TestOAuthHelper::redirectsAreFollowedAsABrowserWould_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("301") << 301 << QByteArray("GET");
    QTest::newRow("302") << 302 << QByteArray("GET");
    QTest::newRow("303") << 303 << QByteArray("GET");
    QTest::newRow("307") << 307 << QByteArray("POST");
    QTest::newRow("308") << 308 << QByteArray("POST");
}

void TestOAuthHelper::redirectsAreFollowedAsABrowserWould()
{
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    FakeBackend b;
    // The form post answers with a redirect of the row's status that also sets the signed session
    // cookie, so the hop shows whether the cookie was carried.
    b.server.enqueue("POST", "/login",
                     ScriptedReply::redirect("/checked?step=1", status).withHeader("Set-Cookie", "SESSION=signed; Path=/"));
    // /checked answers only the method the row expects, by redirecting on to the code address.
    b.server.on(method, "/checked", ScriptedReply::redirect(b.codeAddress()));
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    const auto hop = b.requests(method, "/checked");
    QCOMPARE(hop.size(), 1);
    QCOMPARE(hop.first().rawQuery, QByteArray("step=1"));
    QCOMPARE(hop.first().cookies().value("SESSION"), QByteArray("signed"));
    QCOMPARE(hop.first().header("Accept-Encoding"), QByteArray("gzip, deflate"));
    // The Referer of the hop is the address the redirect came from, the login URL.
    QCOMPARE(hop.first().header("Referer"), b.server.url("/login").toEncoded());
    if (method == "POST") {
        QCOMPARE(hop.first().body, b.requests("POST", "/login").first().body);
        QCOMPARE(hop.first().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    } else {
        QCOMPARE(hop.first().body, QByteArray());
        QVERIFY(!hop.first().hasHeader("Content-Type"));
    }
}

// Redirects that cannot end well end the chain with the empty message, after a bounded
// number of requests.
void TestOAuthHelper::redirectsThatLeadNowhere_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("requests"); // to the authorization server before giving up
    // A loop stops after 21 requests: the first authorize plus 20 hops to /loop. A foreign scheme
    // or an unparsable address stops right after the first request.
    QTest::newRow("a loop") << QByteArray("/loop") << 21;
    QTest::newRow("another scheme") << QByteArray("ftp://127.0.0.1/login") << 1;
    QTest::newRow("not an address") << QByteArray("http://[::1") << 1;
}

void TestOAuthHelper::redirectsThatLeadNowhere()
{
    QFETCH(QByteArray, location);
    QFETCH(int, requests);
    FakeBackend b;
    // Only the first authorize is replaced by a redirect to the row's location.
    b.server.enqueue("GET", "/oauth/authorize", ScriptedReply::redirect(location));
    b.server.on("GET", "/loop", ScriptedReply::redirect("/loop"));
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(out.calls, 1);
    QCOMPARE(out.message, QString());
    QCOMPARE(b.server.requestCount(), requests);
    QCOMPARE(t->store().text(Keys::AccessToken), QStringLiteral("old-access"));
}

// Answers packed with the codings the chain asks for are unpacked by the client itself.
void TestOAuthHelper::packedAnswers_data()
{
    QTest::addColumn<QString>("what");     // "page" (the login form) or "token" (the exchange)
    QTest::addColumn<QByteArray>("coding"); // Content-Encoding as sent
    // 31 packs as gzip, 15 as zlib-wrapped deflate and -15 as bare deflate. -1 packs as gzip and
    // is then cut short.
    QTest::addColumn<int>("windowBits");    // how it was packed; 0: not packed at all
    QTest::addColumn<bool>("signsIn");
    QTest::newRow("page gzip") << "page" << QByteArray("gzip") << 31 << true;
    QTest::newRow("page x-gzip") << "page" << QByteArray("x-gzip") << 31 << true;
    QTest::newRow("page deflate") << "page" << QByteArray("deflate") << 15 << true;
    // The coding name is matched regardless of letter case, and x-gzip is taken as gzip.
    QTest::newRow("page bare deflate") << "page" << QByteArray("Deflate") << -15 << true;
    QTest::newRow("token gzip") << "token" << QByteArray("gzip") << 31 << true;
    QTest::newRow("token deflate") << "token" << QByteArray("deflate") << 15 << true;
    QTest::newRow("page claims gzip, is not") << "page" << QByteArray("gzip") << 0 << false;
    // br is rejected because the chain only asks for gzip and deflate.
    QTest::newRow("page in a coding not asked for") << "page" << QByteArray("br") << 31 << false;
    QTest::newRow("token cut short") << "token" << QByteArray("gzip") << -1 << false;
}

void TestOAuthHelper::packedAnswers()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, coding);
    QFETCH(int, windowBits);
    QFETCH(bool, signsIn);
    FakeBackend b;
    const QByteArray plain = what == "page" ? b.loginPage : QByteArray(R"({"access_token":"acc-1","refresh_token":"ref-1"})");
    QByteArray packed = windowBits == 0 ? plain : pack(plain, windowBits == -1 ? 31 : windowBits);
    // Dropping the last 12 bytes removes the 8-byte gzip trailer and 4 bytes of packed data, so
    // the stream cannot be completed.
    if (windowBits == -1)
        packed.chop(12);
    ScriptedReply reply = what == "page" ? ScriptedReply::html(packed) : ScriptedReply::json(packed);
    b.server.enqueue(what == "page" ? "GET" : "POST", what == "page" ? "/login" : "/oauth/token",
                     reply.withHeader("Content-Encoding", coding));
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    if (signsIn) {
        QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
        QCOMPARE(out.calls, 0);
        QCOMPARE(b.requests("POST", "/login").last().body, QByteArray("username=9161234567&password=7&_csrf=tok-123"));
    } else {
        QTRY_COMPARE(out.calls, 1);
        QCOMPARE(t->store().text(Keys::AccessToken), QStringLiteral("old-access"));
        // A page that cannot be read ends the chain before the form is posted.
        QCOMPARE(b.requests("POST", "/login").isEmpty(), what == "page");
    }
}

void TestOAuthHelper::failures_data()
{
    // change names the backend setting to spoil, message is the expected callback text, and events
    // is how many error events the exchange must report.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("events");

    QTest::newRow("login page unreachable") << "dropLoginPage" << "" << 0;
    // The marker is the exact input tag with type hidden before value; here that attribute is
    // missing.
    QTest::newRow("no form-token marker") << "noMarker" << "" << 0;
    // The marker is matched case-sensitively, so an upper-case INPUT does not count.
    QTest::newRow("marker in other letter case") << "upperMarker" << "" << 0;
    // The token must end at a quote followed by "/>"; a plain ">" leaves it unterminated.
    QTest::newRow("no terminator after the marker") << "noTerminator" << "" << 0;
    QTest::newRow("form post cut off") << "dropLoginPost" << "" << 0;
    // A redirect back to the login page with ?error stands for a rejected code.
    QTest::newRow("wrong code: back to the login page") << "wrongCode" << "" << 0;
    // The code must stand before the state in the code address, and the state must be present at
    // all.
    QTest::newRow("state before code") << "stateFirst" << "" << 0;
    QTest::newRow("code without state") << "noState" << "" << 0;
    // These two pages keep streaming and never finish, and the chain still ends with the empty
    // message.
    QTest::newRow("login page without end") << "endlessLoginPage" << "" << 0;
    QTest::newRow("redirect page without end") << "endlessRedirectPage" << "" << 0;
    QTest::newRow("token endpoint error") << "tokenError" << "Код устарел" << 1;
    // Without an errorMessage the callback gets the generic text, and an HTML answer gives its own
    // fixed text.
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
    TestNavigator navigator(*t);
    storeOldSession(t);
    Window windowObject(*t);
    Window *window = &windowObject;
    // A plain root with nothing presented, so any re-routing by a failed chain would show up.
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
    QVERIFY(navigator.requests.isEmpty());
    // Exactly the exchange's failure is reported, once, before the callback ran.
    const IntegerDictionary counts = t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary());
    // A missing key reads as 1, which gives 0. With events 0 the counter is therefore absent or 1;
    // with events 1 it must be 2.
    QCOMPARE(counts.value("error", 1) - 1, events);
    if (events) {
        // The backend receives exactly one error event, whose text is prefixed with the exchange's
        // name.
        QTRY_COMPARE(b.events("error").size(), 1);
        QCOMPARE(b.events("error").first(), "getOAthToken: " + message);
    } else {
        // Failures before the exchange never reach the token endpoint.
        QVERIFY(b.requests("POST", "/oauth/token").isEmpty());
    }
    QCOMPARE(out.calls, 1);
}

void TestOAuthHelper::formToken_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("posted");
    const QByteArray marker = "<input name=\"_csrf\" type=\"hidden\" value=\"";
    // The token is taken from the first marker on the page; the second page's token is ignored.
    QTest::newRow("marker twice: the first wins") << FakeBackend::page("first") + FakeBackend::page("second")
                                                  << QByteArray("first");
    QTest::newRow("empty token posted as it is") << FakeBackend::page("") << QByteArray("");
    QTest::newRow("no trimming, no entity decoding") << FakeBackend::page(" a&amp;b ") << QByteArray(" a&amp;b ");
    // The token runs up to the first quote followed by "/>", even when that lies in a later tag.
    // So "abc\"><p>\"/>" gives abc"><p>.
    QTest::newRow("terminator of a later tag") << marker + "abc\"><p>\"/>" << QByteArray("abc\"><p>");
}

void TestOAuthHelper::formToken()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, posted);
    FakeBackend b;
    b.loginPage = page;
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    // The form encoding carries the scraped text; decoded it is exactly what stood there.
    const QUrlQuery form(QString::fromLatin1(b.requests("POST", "/login").last().body));
    QCOMPARE(form.queryItemValue("username", QUrl::FullyDecoded), QStringLiteral("9161234567"));
    QCOMPARE(form.queryItemValue("password", QUrl::FullyDecoded), QStringLiteral("7"));
    QCOMPARE(form.queryItemValue("_csrf", QUrl::FullyDecoded), QString::fromUtf8(posted));
    // Tells an empty token, which is still posted, from a missing field.
    QVERIFY(form.hasQueryItem("_csrf"));
}

void TestOAuthHelper::authorizationCode_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("posted"); // as it stands in the exchange's form body
    // The code is taken as it stands, from after the first "code=" up to "&state=", and is then
    // form-encoded into the exchange body.
    QTest::newRow("code before state") << QByteArray("code=AUTH1&state=S1") << QByteArray("AUTH1");
    QTest::newRow("not decoded, not encoded again") << QByteArray("code=A%2FB+C&state=S1") << QByteArray("A%2FB+C");
    // For example, C1&x=1 runs up to the state, so & and = are posted as %26 and %3D.
    QTest::newRow("up to the state, whatever is between") << QByteArray("code=C1&x=1&state=S1")
                                                          << QByteArray("C1%26x%3D1");
    // A later code= after the state is ignored.
    QTest::newRow("first code=") << QByteArray("x=1&code=C2&state=S1&code=C3") << QByteArray("C2");
}

void TestOAuthHelper::authorizationCode()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, posted);
    FakeBackend b;
    b.loginLocation = b.codeAddress(query);
    TestContext t(b.config);
    TestNavigator navigator(*t);
    storeOldSession(t);
    Outcome out;
    start(t, 7, out);
    QTRY_COMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    const QByteArray body = b.requests("POST", "/oauth/token").last().body;
    QVERIFY2(body.startsWith("grant_type=authorization_code&code=" + posted + "&client_id=murvoUser&"), body);
}

void TestOAuthHelper::failedSecondAuthorizationDoesNotStopTheExchange()
{
    FakeBackend b;
    // The backend drops the second authorize request, yet the chain goes on to the exchange with
    // AUTH1.
    b.dropSecondAuthorize = true;
    TestContext t(b.config);
    TestNavigator navigator(*t);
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
    TestNavigator navigator(*t);
    storeOldSession(t);
    // No key window exists, so nothing can be routed, and the tokens must still be stored with no
    // error reported.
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
    TestNavigator navigator(*t);
    int successes = 0;
    QStringList errors;
    // Both callbacks are passed; only one of them runs per call.
    OAuthHelper::getToken1(*t, [&] { ++successes; }, [&](const QString &m) { errors << m; });
    QTRY_COMPARE(successes, 1);
    QCOMPARE(t->store().text(Keys::SimpleAuthToken), QStringLiteral("signup-1"));
    const RecordedRequest r = b.requests("POST", "/oauth/token").last();
    // The client-credentials grant goes in the query string, and the client's id and secret go as
    // Basic authorization.
    QCOMPARE(r.rawQuery, QByteArray("grant_type=client_credentials"));
    QCOMPARE(r.header("Authorization"), "Basic " + QByteArray("murvoApp:aPp-s3cr3t").toBase64());

    // An error answer on the second call must reach the error callback with the server's text,
    // without calling success.
    b.clientTokenReply = ScriptedReply::json(R"({"errorType":500,"errorMessage":"Сервис недоступен"})");
    t->store().setString(Keys::SimpleAuthToken, QStringLiteral("kept"));
    OAuthHelper::getToken1(*t, [&] { ++successes; }, [&](const QString &m) { errors << m; });
    QTRY_COMPARE(errors, QStringList{QStringLiteral("Сервис недоступен")});
    QCOMPARE(successes, 1);
    // A failed request leaves the previously stored sign-up token untouched.
    QCOMPARE(t->store().text(Keys::SimpleAuthToken), QStringLiteral("kept"));
}

QTEST_MAIN(TestOAuthHelper)
#include "tst_oauthhelper.moc"
