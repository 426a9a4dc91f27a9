/*
 * Exercises the sandbox's sign-in over real HTTP through SandboxFixture: the login page and form
 * post, authorization codes, the token endpoint's grants and client checks, refresh and expiry of
 * tokens, and which kind of token each endpoint accepts. Each test builds its own fixture, so
 * sandboxes, cookie jars and clocks are never shared between tests. Steps run in the order the
 * server needs: an SMS code is requested before the form post, the CSRF page is fetched in the jar
 * used to post, and an authorization code is exchanged only after the redirect. Expiry tests move
 * the fixture's now instead of waiting.
 */
#include "SignInTest.h"

#include "SandboxFixture.h"

#include <QNetworkCookieJar>
#include <QTest>
#include <QUrlQuery>

namespace {
// A phone that already has an account: signed in with it, a token reads the cards of
// demoAccountId().
const QString phone = QStringLiteral("9161234567");
} // namespace

void SignInTest::wholeChainSignsIn()
{
    SandboxFixture f;
    QVERIFY(f.started);
    const QString code = f.requestSms(f.clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    QVERIFY(!code.isEmpty());

    // Without a session the authorization request ends at the login form, with a cookie.
    const HttpResult page = f.http.get(f.authorizeUrl());
    QCOMPARE(page.status, 200);
    QCOMPARE(page.url.path(), QStringLiteral("/login"));
    QVERIFY(page.body.contains("<input name=\"_csrf\" type=\"hidden\" value=\""));
    // Exactly one cookie for the login path; the "no session cookie" row shows the post is refused
    // without it.
    QCOMPARE(f.http.nam.cookieJar()->cookiesForUrl(f.auth(QStringLiteral("/login"))).size(), 1);
    const QString csrf = f.loginCsrf();
    QVERIFY(!csrf.isEmpty());

    // The form post leads back through the authorization request to the redirect page.
    const HttpResult login = f.postLogin(phone, code, csrf);
    QCOMPARE(login.status, 200);
    const QString finalAddress = login.url.toString(QUrl::FullyEncoded);
    // The chain must end on the redirect address with the code as the first query parameter.
    QVERIFY2(finalAddress.startsWith(f.redirectAddress() + QStringLiteral("?code=")), qPrintable(finalAddress));
    const QString authCode = SandboxFixture::codeIn(login.url);
    QVERIFY(!authCode.isEmpty());
    // The state sent in authorizeUrl() must come back unchanged once decoded.
    QCOMPARE(QUrlQuery(login.url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), f.config().state);

    // A second authorization request in the signed-in session gets a code at once.
    const HttpResult again = f.http.get(f.authorizeUrl());
    QVERIFY(!SandboxFixture::codeIn(again.url).isEmpty());
    QVERIFY(SandboxFixture::codeIn(again.url) != authCode);

    const HttpResult tokens = f.exchangeCode(authCode);
    QCOMPARE(tokens.status, 200);
    const QString access = tokens.object().value(QStringLiteral("access_token")).toString();
    QVERIFY(!access.isEmpty());
    QVERIFY(!tokens.object().value(QStringLiteral("refresh_token")).toString().isEmpty());
    QCOMPARE(tokens.object().value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));

    const HttpResult cards = f.http.get(f.api(QStringLiteral("/cards?clientSpaceId=%1").arg(f.sandbox.demoAccountId())),
                                        bearer(access));
    QCOMPARE(cards.status, 200);
    // The demo account holds three cards.
    QCOMPARE(cards.array().size(), 3);
}

void SignInTest::refusedLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("rightCode");
    QTest::addColumn<bool>("rightCsrf");
    QTest::addColumn<bool>("keepCookies");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("finalPath");

    // Wrong code or unknown phone: the form comes back with ?error and status 200. Wrong CSRF or
    // no session cookie: 403 on /login.
    QTest::newRow("wrong code") << phone << false << true << true << 200 << QStringLiteral("/login?error");
    QTest::newRow("unknown phone") << QStringLiteral("9990000000") << true << true << true << 200 << QStringLiteral("/login?error");
    QTest::newRow("wrong csrf") << phone << true << false << true << 403 << QStringLiteral("/login");
    QTest::newRow("no session cookie") << phone << true << true << false << 403 << QStringLiteral("/login");
}

void SignInTest::refusedLogin()
{
    QFETCH(QString, user);
    QFETCH(bool, rightCode);
    QFETCH(bool, rightCsrf);
    QFETCH(bool, keepCookies);
    QFETCH(int, status);
    QFETCH(QString, finalPath);

    SandboxFixture f;
    const QString code = f.requestSms(f.clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    const QString csrf = f.loginCsrf();
    QVERIFY(!code.isEmpty() && !csrf.isEmpty());
    if (!keepCookies)
        f.http.nam.setCookieJar(new QNetworkCookieJar);
    // A code that differs from the right one: 123456 gives 123457, and 999999 gives 0 % 999999 + 1
    // = 1.
    const QString wrongCode = QString::number(code.toLongLong() % 999999 + 1);
    const HttpResult login = f.postLogin(user, rightCode ? code : wrongCode, rightCsrf ? csrf : QStringLiteral("forged"));
    QCOMPARE(login.status, status);
    QVERIFY(SandboxFixture::codeIn(login.url).isEmpty());
    // Removing scheme and authority leaves path and query, so finalPath includes "?error" where
    // there is one.
    QCOMPARE(login.url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), finalPath);

    // A refused attempt does not use the code up: the right one still signs in.
    if (user == phone) {
        // A new jar and a new CSRF value, so the retry does not lean on the session of the refused
        // attempt.
        f.http.nam.setCookieJar(new QNetworkCookieJar);
        const HttpResult retry = f.postLogin(phone, code, f.loginCsrf());
        QVERIFY(!SandboxFixture::codeIn(retry.url).isEmpty());
    }
}

void SignInTest::wrongCodesUseTheLoginCodeUp_data()
{
    QTest::addColumn<int>("wrongGuesses");
    QTest::addColumn<bool>("rightCodeSignsIn");
    // The third wrong guess uses the code up: after two the right code still works, from three on
    // it is refused.
    QTest::newRow("two wrong codes") << 2 << true;
    QTest::newRow("three wrong codes") << 3 << false;
    QTest::newRow("many wrong codes") << 20 << false;
}

void SignInTest::wrongCodesUseTheLoginCodeUp()
{
    QFETCH(int, wrongGuesses);
    QFETCH(bool, rightCodeSignsIn);
    SandboxFixture f;
    const QString code = f.requestSms(f.clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    QVERIFY(!code.isEmpty());
    for (int i = 1; i <= wrongGuesses; ++i) {
        // Each guess is the right code plus i, wrapping at 1000000, so 999999 + 1 gives 0.
        const HttpResult wrong = f.postLogin(phone, QString::number((code.toInt() + i) % 1000000), f.loginCsrf());
        QVERIFY(SandboxFixture::codeIn(wrong.url).isEmpty());
        // Guesses one and two get ?error, the third and later get ?error=used-up.
        QCOMPARE(wrong.url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
                 i >= 3 ? QStringLiteral("/login?error=used-up") : QStringLiteral("/login?error"));
    }
    const HttpResult right = f.postLogin(phone, code, f.loginCsrf());
    QCOMPARE(!SandboxFixture::codeIn(right.url).isEmpty(), rightCodeSignsIn);
    // In the two-guess row the sign-in succeeded and nothing more is checked.
    if (rightCodeSignsIn)
        return;
    // The login page tells a person why, and a new SMS signs in.
    QCOMPARE(right.url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), QStringLiteral("/login?error=used-up"));
    QVERIFY(QString::fromUtf8(right.body).contains(QStringLiteral("Слишком много неверных попыток")));
    // A fresh SMS replaces the used-up code.
    const QString fresh = f.requestSms(f.clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    QVERIFY(!SandboxFixture::codeIn(f.postLogin(phone, fresh, f.loginCsrf()).url).isEmpty());
}

void SignInTest::authorizeRefusesUnknownClientOrRedirect_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("redirect");
    QTest::newRow("unknown client") << QStringLiteral("evil") << QString();
    QTest::newRow("foreign redirect") << QStringLiteral("murvoUser") << QStringLiteral("http://127.0.0.2/steal");
}

void SignInTest::authorizeRefusesUnknownClientOrRedirect()
{
    QFETCH(QString, clientId);
    QFETCH(QString, redirect);
    SandboxFixture f;
    // An empty redirect in the row means the fixture's own address, so only the client id is
    // wrong.
    const QString target = redirect.isEmpty() ? f.redirectAddress() : redirect;
    const QUrl url = QUrl::fromEncoded(f.auth(QStringLiteral("/oauth/authorize")).toEncoded()
                                       + "?response_type=code&client_id=" + clientId.toUtf8()
                                       + "&redirect_uri=" + QUrl::toPercentEncoding(target) + "&state=abc");
    const HttpResult r = f.http.send("GET", url, {}, {}, false);
    // A 400 with no Location header: the request is refused outright, with no redirect toward the
    // given address.
    QCOMPARE(r.status, 400);
    QVERIFY(r.header("Location").isEmpty());
}

void SignInTest::codeIsSingleUseAndBoundToRedirect()
{
    SandboxFixture f;
    const QString code = f.requestSms(f.clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    const HttpResult login = f.postLogin(phone, code, f.loginCsrf());
    const QString authCode = SandboxFixture::codeIn(login.url);
    QVERIFY(!authCode.isEmpty());

    // Another redirect address than the one authorized is refused (and uses the code up).
    HttpProbe::Headers headers = basic(QStringLiteral("murvoUser"), f.config().murvoUserSecret);
    // The form carries no client_id and a redirect_uri other than the authorized one.
    const HttpResult wrongRedirect = f.http.send(
        "POST", f.auth(QStringLiteral("/oauth/token")),
        "grant_type=authorization_code&code=" + authCode.toUtf8() + "&redirect_uri=http%3A%2F%2F127.0.0.1%2Fother", headers);
    QCOMPARE(wrongRedirect.status, 400);
    QCOMPARE(wrongRedirect.object().value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));

    // authCode is spent, so a new code comes from the still signed-in session; its first exchange
    // succeeds and the second gets invalid_grant.
    const HttpResult login2 = f.http.get(f.authorizeUrl());
    const QString second = SandboxFixture::codeIn(login2.url);
    QCOMPARE(f.exchangeCode(second).status, 200);
    const HttpResult reused = f.exchangeCode(second);
    QCOMPARE(reused.status, 400);
    QCOMPARE(reused.object().value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));
}

void SignInTest::registrationCodeAlsoSignsIn()
{
    SandboxFixture f;
    quint64 id = 0;
    // id is written through the pointer from the registration answer.
    const SandboxFixture::Tokens tokens = f.registerAndSignIn(QStringLiteral("9035550011"), &id);
    QVERIFY(id != 0);
    QVERIFY(!tokens.access.isEmpty());
    const HttpResult info = f.http.get(f.api(QStringLiteral("/clientSpaces/%1").arg(id)), bearer(tokens.access));
    QCOMPARE(info.status, 200);
    // The phone comes back as a JSON number, as registration sent it.
    QCOMPARE(info.object().value(QStringLiteral("mobilePhone")).toDouble(), 9035550011.0);
    QCOMPARE(info.object().value(QStringLiteral("lastName")).toString(), QStringLiteral("Смирнов"));
    QCOMPARE(info.object().value(QStringLiteral("projectId")).toString(), QStringLiteral("murvo"));
}

void SignInTest::tokenEndpoint_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("secret"); // "user", "app" or a literal
    QTest::addColumn<QString>("via");    // "header", "body", "none"
    QTest::addColumn<QByteArray>("grant");
    QTest::addColumn<bool>("grantInQuery");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    const QString app = QStringLiteral("murvoApp");
    const QString user = QStringLiteral("murvoUser");
    // Rows cover where the grant and the client secret may travel, which client may use which
    // grant, and the error for each refusal: invalid_client with 401 for bad or missing client
    // authentication, 400 errors for grant problems.
    QTest::newRow("client credentials in query") << app << "app" << "header" << QByteArray("grant_type=client_credentials") << true << 200 << QString();
    QTest::newRow("client credentials in form") << app << "app" << "header" << QByteArray("grant_type=client_credentials") << false << 200 << QString();
    QTest::newRow("secret in form body") << app << "app" << "body" << QByteArray("grant_type=client_credentials") << false << 200 << QString();
    QTest::newRow("user client, client credentials") << user << "user" << "header" << QByteArray("grant_type=client_credentials") << true << 400 << "unauthorized_client";
    QTest::newRow("wrong secret") << app << "wrong-pass!" << "header" << QByteArray("grant_type=client_credentials") << true << 401 << "invalid_client";
    QTest::newRow("user secret for app client") << app << "user" << "header" << QByteArray("grant_type=client_credentials") << true << 401 << "invalid_client";
    QTest::newRow("no client authentication") << app << "app" << "none" << QByteArray("grant_type=client_credentials") << true << 401 << "invalid_client";
    QTest::newRow("unknown client") << "other" << "app" << "header" << QByteArray("grant_type=client_credentials") << true << 401 << "invalid_client";
    QTest::newRow("no grant type") << app << "app" << "header" << QByteArray() << false << 400 << "invalid_request";
    QTest::newRow("unsupported grant") << app << "app" << "header" << QByteArray("grant_type=password&username=a&password=b") << false << 400 << "unsupported_grant_type";
    QTest::newRow("unknown refresh token") << user << "user" << "header" << QByteArray("grant_type=refresh_token&refresh_token=nope") << false << 400 << "invalid_grant";
    QTest::newRow("unknown code") << user << "user" << "body" << QByteArray("grant_type=authorization_code&code=nope") << false << 400 << "invalid_grant";
    QTest::newRow("refresh for app client") << app << "app" << "header" << QByteArray("grant_type=refresh_token&refresh_token=x") << false << 400 << "unauthorized_client";
}

void SignInTest::tokenEndpoint()
{
    QFETCH(QString, client);
    QFETCH(QString, secret);
    QFETCH(QString, via);
    QFETCH(QByteArray, grant);
    QFETCH(bool, grantInQuery);
    QFETCH(int, status);
    QFETCH(QString, error);

    SandboxFixture f;
    // "app" and "user" pick a secret from the config; any other value is sent literally.
    const QString password = secret == u"app" ? f.config().murvoAppSecret
        : secret == u"user"                   ? f.config().murvoUserSecret
                                              : secret;
    HttpProbe::Headers headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    // With the grant in the query the form starts empty; a secret sent in the body is appended
    // after the grant with '&'.
    QByteArray form = grantInQuery ? QByteArray() : grant;
    if (via == u"header")
        headers += basic(client, password);
    else if (via == u"body")
        form += "&client_id=" + QUrl::toPercentEncoding(client) + "&client_secret=" + QUrl::toPercentEncoding(password);
    // Here the grant, not the form, goes after '?' in the address.
    const QUrl url = f.auth(QStringLiteral("/oauth/token") + (grantInQuery ? QLatin1Char('?') + QString::fromLatin1(grant) : QString()));
    const HttpResult r = f.http.send("POST", url, form, headers);
    QCOMPARE(r.status, status);
    QCOMPARE(r.object().value(QStringLiteral("error")).toString(), error);
    // A token is present exactly when the status is 200.
    QCOMPARE(r.object().value(QStringLiteral("access_token")).toString().isEmpty(), status != 200);
    if (status == 200)
        QCOMPARE(r.header("Cache-Control"), QByteArray("no-store"));
}

void SignInTest::refreshTokens_data()
{
    QTest::addColumn<bool>("rotate");
    QTest::newRow("rotating") << true;
    QTest::newRow("kept") << false;
}

void SignInTest::refreshTokens()
{
    QFETCH(bool, rotate);
    SandboxOptions options;
    // Decides whether a refresh hands out a new refresh token and retires the old one.
    options.rotateRefreshTokens = rotate;
    SandboxFixture f(options);
    const SandboxFixture::Tokens first = f.signIn(phone);
    QVERIFY(!first.refresh.isEmpty());

    auto refresh = [&](const QString &token) {
        return f.http.send("POST", f.auth(QStringLiteral("/oauth/token")),
                           "grant_type=refresh_token&refresh_token=" + token.toUtf8(),
                           basic(QStringLiteral("murvoUser"), f.config().murvoUserSecret));
    };
    const HttpResult renewed = refresh(first.refresh);
    QCOMPARE(renewed.status, 200);
    const QString access = renewed.object().value(QStringLiteral("access_token")).toString();
    const QString next = renewed.object().value(QStringLiteral("refresh_token")).toString();
    QVERIFY(!access.isEmpty() && access != first.access);
    // With rotation a different refresh token comes back; without it, the same one.
    QCOMPARE(next == first.refresh, !rotate);
    QCOMPARE(f.http.get(f.api(QStringLiteral("/templates")), bearer(access)).status, 200);

    // With rotation the old refresh token is refused with 400; when kept it works again. The
    // newest one works either way.
    QCOMPARE(refresh(first.refresh).status, rotate ? 400 : 200);
    QCOMPARE(refresh(next).status, 200);
}

void SignInTest::expiredTokensAnswer401_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refreshStillWorks");
    // Four ways to expire: the clock passing the lifetime, expireAllTokens(), the HTTP control
    // endpoint, and expireAllTokens(true), which also stops refresh tokens.
    QTest::newRow("lifetime passed") << "clock" << true;
    QTest::newRow("switch") << "switch" << true;
    QTest::newRow("control endpoint") << "control" << true;
    QTest::newRow("switch with refresh tokens") << "switch-all" << false;
}

void SignInTest::expiredTokensAnswer401()
{
    QFETCH(QString, how);
    QFETCH(bool, refreshStillWorks);
    SandboxOptions options;
    // With 600 s, the token still works at 599 s and is refused at 601 s.
    options.accessTokenLifetimeSecs = 600;
    SandboxFixture f(options);
    const SandboxFixture::Tokens tokens = f.signIn(phone);
    const QUrl cards = f.api(QStringLiteral("/cards?clientSpaceId=%1").arg(f.sandbox.demoAccountId()));
    QCOMPARE(f.http.get(cards, bearer(tokens.access)).status, 200);

    if (how == u"clock") {
        f.now = f.now.addSecs(599);
        QCOMPARE(f.http.get(cards, bearer(tokens.access)).status, 200);
        // 599 + 2 = 601 s after the token was issued, past the lifetime.
        f.now = f.now.addSecs(2);
    } else if (how == u"switch") {
        f.sandbox.expireAllTokens();
    } else if (how == u"control") {
        // The same expiry reached over HTTP, with no token on the request.
        QCOMPARE(f.http.send("POST", f.api(QStringLiteral("/sandbox/tokens/expire"))).status, 200);
    } else {
        f.sandbox.expireAllTokens(true);
    }
    const HttpResult refused = f.http.get(cards, bearer(tokens.access));
    QCOMPARE(refused.status, 401);
    // The 401 carries a JSON body with errorType 401 and a non-empty errorMessage.
    QCOMPARE(refused.object().value(QStringLiteral("errorType")).toInt(), 401);
    QVERIFY(!refused.object().value(QStringLiteral("errorMessage")).toString().isEmpty());

    const HttpResult renewed = f.http.send("POST", f.auth(QStringLiteral("/oauth/token")),
                                           "grant_type=refresh_token&refresh_token=" + tokens.refresh.toUtf8(),
                                           basic(QStringLiteral("murvoUser"), f.config().murvoUserSecret));
    // Only the "switch-all" row stops refresh; elsewhere a refreshed access token reads the cards
    // again.
    QCOMPARE(renewed.status, refreshStillWorks ? 200 : 400);
    if (refreshStillWorks)
        QCOMPARE(f.http.get(cards, bearer(renewed.object().value(QStringLiteral("access_token")).toString())).status, 200);
}

// A sign-up token expires like any token, after its own lifetime; a new one works again.
void SignInTest::signUpTokensLiveTheirLifetime()
{
    SandboxOptions options;
    options.clientTokenLifetimeSecs = 120;
    SandboxFixture f(options);
    const HttpResult issued = f.http.send("POST", f.auth(QStringLiteral("/oauth/token?grant_type=client_credentials")), {},
                                          basic(QStringLiteral("murvoApp"), f.config().murvoAppSecret));
    // expires_in reports the configured 120 s.
    QCOMPARE(issued.object().value(QStringLiteral("expires_in")).toInt(), 120);
    const QString token = issued.object().value(QStringLiteral("access_token")).toString();
    const QUrl lookup = f.api(QStringLiteral("/clientSpaces?mobilePhone=%1&projectId=murvo").arg(phone));
    QCOMPARE(f.http.get(lookup, bearer(token)).status, 200);
    f.now = f.now.addSecs(119);
    QCOMPARE(f.http.get(lookup, bearer(token)).status, 200);
    // 119 + 2 = 121 s after issue, past the 120 s lifetime.
    f.now = f.now.addSecs(2);
    const HttpResult refused = f.http.get(lookup, bearer(token));
    QCOMPARE(refused.object().value(QStringLiteral("errorType")).toInt(), 401);
    // A fresh token is issued at the moved clock and works.
    QCOMPARE(f.http.get(lookup, bearer(f.clientToken())).status, 200);
}

void SignInTest::tokenKindMustFitTheEndpoint_data()
{
    QTest::addColumn<QString>("token"); // "client", "user", "none", "garbage"
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("errorType");

    // Client tokens are refused with 403 on account endpoints and user tokens on sign-up
    // endpoints; a missing or unknown token gets 401, on a sign-up endpoint too.
    QTest::newRow("client token, cards") << "client" << QByteArray("GET") << "/cards?clientSpaceId=%1" << 403;
    QTest::newRow("client token, account info") << "client" << QByteArray("GET") << "/clientSpaces/%1" << 403;
    QTest::newRow("user token, account lookup") << "user" << QByteArray("GET") << "/clientSpaces?mobilePhone=9161234567&projectId=murvo" << 403;
    QTest::newRow("user token, SMS") << "user" << QByteArray("POST") << "/confirmations" << 403;
    QTest::newRow("no token") << "none" << QByteArray("GET") << "/templates" << 401;
    QTest::newRow("unknown token") << "garbage" << QByteArray("GET") << "/templates" << 401;
    QTest::newRow("unknown token, sign-up endpoint") << "garbage" << QByteArray("POST") << "/cards" << 401;
}

void SignInTest::tokenKindMustFitTheEndpoint()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, errorType);
    SandboxFixture f;
    const QString value = token == u"client" ? f.clientToken()
        : token == u"user"                   ? f.signIn(phone).access
        : token == u"garbage"                ? QStringLiteral("abc")
                                             : QString();
    HttpProbe::Headers headers{{"Content-Type", "application/json"}};
    if (token != u"none")
        headers += bearer(value);
    // %1 in a path is filled with the demo account id; the body is always an empty JSON object.
    const HttpResult r = f.http.send(method, f.api(path.contains(QLatin1String("%1")) ? path.arg(f.sandbox.demoAccountId()) : path),
                                     "{}", headers);
    QCOMPARE(r.object().value(QStringLiteral("errorType")).toInt(), errorType);
    // The HTTP status must equal the errorType in the body.
    QCOMPARE(r.status, errorType);
}
