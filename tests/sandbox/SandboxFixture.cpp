/*
 * Drives a sandbox from outside over HTTP as a client app would: addresses on its three base URLs,
 * a client-credentials token, SMS codes read back from the sandbox, the login form's CSRF value,
 * the form post and the code-for-token exchange. The constructor forces the sandbox's clock to
 * read the fixture's now member and its zone to Moscow, so tests move time by assigning now.
 * signIn() and registerAndSignIn() chain the steps in the order the server needs: a code is
 * requested before the post, the CSRF page is fetched in the same cookie jar as the post, and the
 * code from the final redirect is exchanged last.
 */
#include "SandboxFixture.h"

#include <QJsonDocument>
#include <QNetworkCookieJar>
#include <QTimeZone>
#include <QUrlQuery>

// Any clock or zone the caller set in options is overwritten; the lambda captures this, so the
// fixture has to stay where it was built while the sandbox runs.
SandboxFixture::SandboxFixture(SandboxOptions options)
    : now(QDate(2024, 5, 15), QTime(15, 0), QTimeZone("Europe/Moscow"))
{
    options.clock = [this] { return now; };
    options.timeZone = QTimeZone("Europe/Moscow");
    // Records whether start() succeeded; tests check it before relying on the sandbox.
    started = sandbox.start(options);
}

QUrl SandboxFixture::api(const QString &pathAndQuery) const
{
    // The text is appended as is to the base address, query included; callers pass it starting
    // with '/'.
    return QUrl(sandbox.apiBaseUrl().toString() + pathAndQuery);
}

QUrl SandboxFixture::auth(const QString &pathAndQuery) const
{
    return QUrl(sandbox.authBaseUrl().toString() + pathAndQuery);
}

QUrl SandboxFixture::log(const QString &pathAndQuery) const
{
    return QUrl(sandbox.logBaseUrl().toString() + pathAndQuery);
}

QUrl SandboxFixture::authorizeUrl() const
{
    // Built from encoded bytes so the percent-encoded redirect address and state pass unchanged;
    // StrictMode makes a malformed result invalid instead of repairing it.
    return QUrl::fromEncoded(auth(QStringLiteral("/oauth/authorize")).toEncoded()
                                 + "?response_type=code&client_id=murvoUser&redirect_uri="
                                 + QUrl::toPercentEncoding(redirectAddress()) + "&state="
                                 + QUrl::toPercentEncoding(config().state),
                             QUrl::StrictMode);
}

QString SandboxFixture::clientToken()
{
    // An empty body with the grant in the query and Basic client authentication; on failure the
    // missing access_token reads as an empty string.
    const HttpResult r = http.send("POST", auth(QStringLiteral("/oauth/token?grant_type=client_credentials")), {},
                                   basic(QStringLiteral("murvoApp"), config().murvoAppSecret));
    return r.object().value(QStringLiteral("access_token")).toString();
}

QString SandboxFixture::requestSms(const QString &clientToken, const QString &phone, const QString &type,
                                   const QString &requestId)
{
    // The count before the request lets a code be taken only when exactly one new SMS appeared,
    // and then the newest entry is this request's code.
    const qsizetype before = sandbox.smsCodes().size();
    const HttpResult r = http.send("POST", api(QStringLiteral("/confirmations")),
                                   json({{QStringLiteral("confirmationType"), type},
                                         {QStringLiteral("mobilePhone"), phone},
                                         {QStringLiteral("projectId"), QStringLiteral("murvo")},
                                         {QStringLiteral("requestId"), requestId}}),
                                   jsonBearer(clientToken));
    const QList<SmsCode> codes = sandbox.smsCodes();
    if (r.status != 200 || codes.size() != before + 1)
        return {};
    return codes.last().code;
}

QString SandboxFixture::loginCsrf()
{
    const HttpResult page = http.get(authorizeUrl());
    // The value runs from the end of this marker to the next '"/>'; an absent marker or end gives
    // an empty string.
    const QByteArray marker = "<input name=\"_csrf\" type=\"hidden\" value=\"";
    const qsizetype start = page.body.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype end = page.body.indexOf("\"/>", start + marker.size());
    return end < 0 ? QString() : QString::fromUtf8(page.body.mid(start + marker.size(), end - start - marker.size()));
}

HttpResult SandboxFixture::postLogin(const QString &user, const QString &password, const QString &csrf)
{
    // The fields are joined as given, without percent-encoding.
    return http.send("POST", auth(QStringLiteral("/login")),
                     (QStringLiteral("username=") + user + QStringLiteral("&password=") + password
                      + QStringLiteral("&_csrf=") + csrf)
                         .toUtf8(),
                     {{"Content-Type", "application/x-www-form-urlencoded"}});
}

QString SandboxFixture::codeIn(const QUrl &url)
{
    // Reads the fully encoded text, so the code comes back still percent-encoded. For
    // "...?code=abc&state=xyz" it skips the five characters of "code=" and returns "abc"; with no
    // "&state" after it the result is empty.
    const QString text = url.toString(QUrl::FullyEncoded);
    const qsizetype start = text.indexOf(QLatin1String("code="));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QLatin1String("&state"), start);
    return end < 0 ? QString() : text.mid(start + 5, end - start - 5);
}

HttpResult SandboxFixture::exchangeCode(const QString &code)
{
    // The redirect address must be the one authorizeUrl() sent, since the token endpoint binds a
    // code to its redirect.
    const QByteArray form = "grant_type=authorization_code&code=" + code.toUtf8()
        + "&client_id=murvoUser&redirect_uri=" + QUrl::toPercentEncoding(redirectAddress());
    HttpProbe::Headers headers = basic(QStringLiteral("murvoUser"), config().murvoUserSecret);
    headers += HttpProbe::Headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    return http.send("POST", auth(QStringLiteral("/oauth/token")), form, headers);
}

SandboxFixture::Tokens SandboxFixture::signIn(const QString &phone)
{
    // Like the app, start without the cookies of an earlier sign-in.
    http.nam.setCookieJar(new QNetworkCookieJar);
    // Uses the default request id and a fresh client token.
    const QString code = requestSms(clientToken(), phone, QStringLiteral("CS_NEW_PASSWORD"));
    const QString csrf = loginCsrf();
    // Only these two steps are checked; a failed post or exchange also ends as empty tokens, since
    // the missing fields read as empty strings.
    if (code.isEmpty() || csrf.isEmpty())
        return {};
    const HttpResult login = postLogin(phone, code, csrf);
    // The code is taken from the address where the redirects ended.
    const HttpResult tokens = exchangeCode(codeIn(login.url));
    return {tokens.object().value(QStringLiteral("access_token")).toString(),
            tokens.object().value(QStringLiteral("refresh_token")).toString()};
}

SandboxFixture::Tokens SandboxFixture::registerAndSignIn(const QString &phone, quint64 *accountId)
{
    const QString token = clientToken();
    // Registration asks for a CREATE_CS code, and that same code later serves as the login
    // password.
    const QString code = requestSms(token, phone, QStringLiteral("CREATE_CS"), QStringLiteral("reg-1"));
    const HttpResult r = http.send("POST", api(QStringLiteral("/clientSpaces")),
                                   json({{QStringLiteral("confirmationCode"), code},
                                         {QStringLiteral("mobilePhone"), phone.toDouble()},
                                         {QStringLiteral("firstName"), QStringLiteral("Пётр")},
                                         {QStringLiteral("middleName"), QStringLiteral("Ильич")},
                                         {QStringLiteral("lastName"), QStringLiteral("Смирнов")},
                                         {QStringLiteral("requestId"), QStringLiteral("reg-1")}}),
                                   jsonBearer(token));
    *accountId = quint64(r.object().value(QStringLiteral("id")).toDouble());
    // A fresh jar before the login page, as in signIn(), so the CSRF value and session belong to
    // this sign-in.
    http.nam.setCookieJar(new QNetworkCookieJar);
    const QString csrf = loginCsrf();
    const HttpResult login = postLogin(phone, code, csrf);
    const HttpResult tokens = exchangeCode(codeIn(login.url));
    return {tokens.object().value(QStringLiteral("access_token")).toString(),
            tokens.object().value(QStringLiteral("refresh_token")).toString()};
}

QByteArray json(const QJsonObject &object)
{
    // Compact JSON bytes for request bodies.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
