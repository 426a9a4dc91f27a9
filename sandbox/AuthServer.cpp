/*
 * Serves the browser side of the OAuth code flow and the token endpoint. handle picks a method by
 * path and HTTP method. authorize either gives a logged-in session an authorization code or stores
 * the request in the session and sends the browser to the login form. login checks the form's
 * anti-forgery token and the SMS code, binds the account to the session and returns to the stored
 * request. token authenticates the client and turns client credentials, codes or refresh tokens
 * into bearer tokens through TokenStore, while sessions live in LoginSessions keyed by the SESSION
 * cookie.
 */
#include "AuthServer.h"

#include "BackendState.h"
#include "LoginSessions.h"
#include "SandboxLogging.h"
#include "TextShape.h"
#include "TokenStore.h"

#include <QJsonObject>

namespace {

const QString sessionCookie = QStringLiteral("SESSION");
const QString userClient = QStringLiteral("murvoUser");
const QString appClient = QStringLiteral("murvoApp");

// Answers in the OAuth JSON error shape with caching forbidden; a 401 also names the Basic scheme
// the client should authenticate with.
SandboxReply oauthError(int status, const QString &error, const QString &description)
{
    SandboxReply r = SandboxReply::json(QJsonObject{{QStringLiteral("error"), error},
                                                    {QStringLiteral("error_description"), description}},
                                        status);
    r.withHeader("Cache-Control", "no-store").withHeader("Pragma", "no-cache");
    if (status == 401)
        r.withHeader("WWW-Authenticate", "Basic realm=\"oauth2/client\"");
    return r;
}

// The session id travels only in this cookie; HttpOnly keeps it from page scripts and Path=/ sends
// it with every page of this server.
QByteArray cookieHeader(const QString &id)
{
    return (sessionCookie + QLatin1Char('=') + id + QStringLiteral("; Path=/; HttpOnly; SameSite=Lax")).toLatin1();
}

SandboxReply errorPage(int status, const QString &text)
{
    return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                                             "<title>Ошибка</title></head><body><h1>%1</h1><p>%2</p></body></html>")
                                  .arg(status)
                                  .arg(htmlEscape(text)),
                              status);
}

} // namespace

// Compares the UTF-8 bytes of both strings. The loop always runs over all of a, reading b's bytes
// cyclically, and every difference is ORed into diff together with the length difference, so the
// number of steps depends only on a's length. Example: "abc" against "abcabc" matches byte for
// byte cyclically, but 3 ^ 6 = 5 leaves diff non-zero and the result is false; two empty strings
// compare equal.
bool secretsEqual(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= unsigned(uchar(x[i]) ^ uchar(y.isEmpty() ? 0 : y[i % y.size()]));
    return diff == 0;
}

AuthServer::AuthServer(const Config &config, const Settings &settings, BackendState &state, TokenStore &tokens,
                       LoginSessions &sessions)
    : m_config(config), m_settings(settings), m_state(state), m_tokens(tokens), m_sessions(sessions)
{
}

// Strips every trailing slash so that appending paths such as /login never yields a double slash.
QString AuthServer::base() const
{
    QString b = m_config.authBaseUrl.toString();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return b;
}

SandboxReply AuthServer::handle(const SandboxRequest &request)
{
    struct Route {
        QString path;
        QByteArray method;
        SandboxReply (AuthServer::*handler)(const SandboxRequest &);
    };
    // The table of the four served routes; pathKnown records that the path exists under another
    // method, so a wrong method answers 405 instead of 404.
    static const Route routes[] = {
        {QStringLiteral("/oauth/authorize"), "GET", &AuthServer::authorize},
        {QStringLiteral("/login"), "GET", &AuthServer::loginPage},
        {QStringLiteral("/login"), "POST", &AuthServer::login},
        {QStringLiteral("/oauth/token"), "POST", &AuthServer::token},
    };
    bool pathKnown = false;
    for (const Route &r : routes) {
        if (r.path != request.path)
            continue;
        pathKnown = true;
        if (r.method == request.method)
            return (this->*r.handler)(request);
    }
    // The token endpoint keeps its JSON error shape even for a wrong method; the other paths
    // answer with an HTML page.
    if (request.path == u"/oauth/token")
        return oauthError(405, QStringLiteral("method_not_allowed"), QStringLiteral("Request method not supported"));
    if (pathKnown)
        return errorPage(405, QStringLiteral("Метод не поддерживается"));
    // GET / is the landing page that login redirects to when no authorization request was stored.
    if (request.path == u"/" && request.method == "GET")
        return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                                                 "<title>Вход выполнен</title></head><body><p>Вход выполнен.</p></body></html>"));
    return errorPage(404, QStringLiteral("Страница не найдена"));
}

SandboxReply AuthServer::authorize(const SandboxRequest &request)
{
    // Without a known client and its registered redirect address nothing may be
    // redirected anywhere: answer here.
    if (request.queryValue(QStringLiteral("client_id")) != userClient)
        return errorPage(400, QStringLiteral("Неизвестный клиент"));
    // The redirect address must equal the configured one exactly; only after both checks may later
    // errors be sent back by redirect.
    const QString redirectUri = request.queryValue(QStringLiteral("redirect_uri"));
    if (redirectUri != m_config.redirectAddress())
        return errorPage(400, QStringLiteral("Недопустимый адрес перенаправления"));

    // state is echoed back percent-encoded on every redirect to the client, whether it carries an
    // error or a code.
    QString stateSuffix;
    if (request.hasQueryItem(QStringLiteral("state")))
        stateSuffix = QStringLiteral("&state=")
            + QString::fromLatin1(QUrl::toPercentEncoding(request.queryValue(QStringLiteral("state"))));
    if (request.queryValue(QStringLiteral("response_type")) != u"code")
        return SandboxReply::redirect(redirectUri + QStringLiteral("?error=unsupported_response_type") + stateSuffix);

    QString sessionId = request.cookie(sessionCookie);
    LoginSessions::Session *session = m_sessions.find(sessionId);
    // A session already bound to an account gets a code at once; the code is tied to this redirect
    // address, which the token endpoint compares again.
    if (session && session->accountId != 0) {
        const QString code = m_tokens.issueCode(session->accountId, redirectUri);
        return SandboxReply::redirect(redirectUri + QStringLiteral("?code=") + code + stateSuffix);
    }
    bool fresh = false;
    if (!session) {
        sessionId = m_sessions.create();
        session = m_sessions.find(sessionId);
        fresh = true;
    }
    // The full authorize URL is stored so that login can send the browser back here, where the now
    // logged-in session takes the code branch above.
    session->savedRequest = base() + request.url.path(QUrl::FullyEncoded) + QLatin1Char('?')
        + request.url.query(QUrl::FullyEncoded);
    SandboxReply r = SandboxReply::redirect(base() + QStringLiteral("/login"));
    // The cookie is set only for a new session; an existing one keeps its id.
    if (fresh)
        r.withHeader("Set-Cookie", cookieHeader(sessionId));
    return r;
}

SandboxReply AuthServer::loginPage(const SandboxRequest &request)
{
    QString sessionId = request.cookie(sessionCookie);
    LoginSessions::Session *session = m_sessions.find(sessionId);
    bool fresh = false;
    if (!session) {
        sessionId = m_sessions.create();
        session = m_sessions.find(sessionId);
        fresh = true;
    }
    QString error;
    // error=used-up shows the locked-code message; any other error value shows the generic
    // refusal.
    if (request.queryValue(QStringLiteral("error")) == u"used-up")
        error = QStringLiteral("<p class=\"error\">%1</p>\n").arg(htmlEscape(codeRefusal(CodeCheck::UsedUp).message));
    else if (request.hasQueryItem(QStringLiteral("error")))
        error = QStringLiteral("<p class=\"error\">Неверный номер телефона или код подтверждения</p>\n");
    // The session's anti-forgery token goes into a hidden field and must come back with the POST
    // to /login.
    SandboxReply r = SandboxReply::html(
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Вход</title>\n</head>\n<body>\n"
                       "<form class=\"form-signin\" method=\"post\" action=\"/login\">\n"
                       "<h2>Вход в учетную запись</h2>\n%1"
                       "<p><label for=\"username\">Телефон</label> <input type=\"text\" id=\"username\" "
                       "name=\"username\" autofocus></p>\n"
                       "<p><label for=\"password\">Код из SMS</label> <input type=\"password\" id=\"password\" "
                       "name=\"password\"></p>\n"
                       "<input name=\"_csrf\" type=\"hidden\" value=\"%2\"/>\n"
                       "<button type=\"submit\">Войти</button>\n</form>\n</body>\n</html>\n")
            .arg(error, htmlEscape(session->csrf)));
    r.withHeader("Cache-Control", "no-store");
    if (fresh)
        r.withHeader("Set-Cookie", cookieHeader(sessionId));
    return r;
}

SandboxReply AuthServer::login(const SandboxRequest &request)
{
    const QString sessionId = request.cookie(sessionCookie);
    LoginSessions::Session *session = m_sessions.find(sessionId);
    const QMap<QString, QString> form = request.formFields();
    // A missing session or a form token that differs from the session's refuses the post before
    // any code is checked.
    if (!session || !secretsEqual(form.value(QStringLiteral("_csrf")), session->csrf))
        return errorPage(403, QStringLiteral("Недействительный токен формы (CSRF)"));

    const QString phone = form.value(QStringLiteral("username"));
    // Only an exactly ten-digit phone of a known account may try a code; anything else counts as
    // Wrong without calling takeLoginCode, so no code's miss counter moves.
    const AccountRecord *account = TextShape::isDigits(phone, 10, 10) ? m_state.accountByPhone(phone) : nullptr;
    const CodeCheck check =
        account ? m_state.takeLoginCode(phone, form.value(QStringLiteral("password"))) : CodeCheck::Wrong;
    // Every refusal redirects back to the form; UsedUp gets its own error value so the page shows
    // the locked-code message.
    if (check != CodeCheck::Accepted) {
        qCInfo(lcSandbox) << "login refused";
        return SandboxReply::redirect(base()
                                      + (check == CodeCheck::UsedUp ? QStringLiteral("/login?error=used-up")
                                                                    : QStringLiteral("/login?error")));
    }
    // The session is marked logged in and its stored request consumed before renew; the reply then
    // carries only the renewed id in the cookie.
    session->accountId = account->id;
    const QString target = session->savedRequest.isEmpty() ? base() + QStringLiteral("/") : session->savedRequest;
    session->savedRequest.clear();
    const QString renewed = m_sessions.renew(sessionId);
    SandboxReply r = SandboxReply::redirect(target);
    r.withHeader("Set-Cookie", cookieHeader(renewed));
    return r;
}

SandboxReply AuthServer::token(const SandboxRequest &request)
{
    // Query items are inserted first and form fields after them, so a name present in both takes
    // the form's value.
    QMap<QString, QString> params;
    for (const auto &item : QUrlQuery(request.url).queryItems(QUrl::FullyDecoded))
        params.insert(item.first, item.second);
    const QMap<QString, QString> form = request.formFields();
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        params.insert(it.key(), it.value());

    QString clientId;
    QString clientSecret;
    // Basic credentials take precedence over form fields, and a client_id field must then agree
    // with them; any other Authorization header is refused rather than ignored.
    if (const auto basic = request.basicCredentials()) {
        clientId = basic->first;
        clientSecret = basic->second;
        if (params.contains(QStringLiteral("client_id")) && params.value(QStringLiteral("client_id")) != clientId)
            return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("client_id does not match the authenticated client"));
    } else if (!request.header("Authorization").isEmpty()) {
        return oauthError(401, QStringLiteral("invalid_client"), QStringLiteral("Unsupported client authentication"));
    } else {
        clientId = params.value(QStringLiteral("client_id"));
        clientSecret = params.value(QStringLiteral("client_secret"));
    }
    // Both client secrets are compared with secretsEqual; at most one flag can be true, since the
    // two client ids differ.
    const bool userOk = clientId == userClient && secretsEqual(clientSecret, m_config.murvoUserSecret);
    const bool appOk = clientId == appClient && secretsEqual(clientSecret, m_config.murvoAppSecret);
    if (!userOk && !appOk)
        return oauthError(401, QStringLiteral("invalid_client"), QStringLiteral("Bad client credentials"));

    const QString grant = params.value(QStringLiteral("grant_type"));
    if (grant.isEmpty())
        return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("Missing grant type"));

    // Only murvoApp may use client credentials; its token has kind Client and account 0, so routes
    // needing a User token refuse it.
    if (grant == u"client_credentials") {
        if (!appOk)
            return oauthError(400, QStringLiteral("unauthorized_client"), QStringLiteral("Unauthorized grant type: client_credentials"));
        const QString token = m_tokens.issueAccessToken(TokenStore::Kind::Client, 0, m_settings.clientTokenLifetimeSecs);
        SandboxReply r = SandboxReply::json(QJsonObject{{QStringLiteral("access_token"), token},
                                                        {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                                        {QStringLiteral("expires_in"), m_settings.clientTokenLifetimeSecs},
                                                        {QStringLiteral("scope"), QStringLiteral("signup")}});
        r.withHeader("Cache-Control", "no-store").withHeader("Pragma", "no-cache");
        return r;
    }
    if (grant == u"authorization_code") {
        if (!userOk)
            return oauthError(400, QStringLiteral("unauthorized_client"), QStringLiteral("Unauthorized grant type: authorization_code"));
        const QString codeText = params.value(QStringLiteral("code"));
        if (codeText.isEmpty())
            return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("Missing authorization code"));
        const auto code = m_tokens.takeCode(codeText);
        if (!code)
            return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid authorization code"));
        // The redirect_uri sent here must equal the one the code was issued for in authorize; a
        // missing field counts as an empty address.
        if (params.value(QStringLiteral("redirect_uri")) != code->redirectUri)
            return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Redirect URI mismatch"));
        return tokenAnswer(code->accountId, true, m_tokens.issueRefreshToken(code->accountId));
    }
    if (grant == u"refresh_token") {
        if (!userOk)
            return oauthError(400, QStringLiteral("unauthorized_client"), QStringLiteral("Unauthorized grant type: refresh_token"));
        const QString refresh = params.value(QStringLiteral("refresh_token"));
        // With rotation on, a new refresh token replaces the one sent; with it off, the same one
        // is returned. A token whose account no longer exists is refused as well.
        const auto account = m_tokens.useRefreshToken(refresh, m_settings.rotateRefreshTokens);
        if (!account || !m_state.accountById(*account))
            return oauthError(400, QStringLiteral("invalid_grant"), QStringLiteral("Invalid refresh token"));
        return tokenAnswer(*account, true,
                           m_settings.rotateRefreshTokens ? m_tokens.issueRefreshToken(*account) : refresh);
    }
    // Unknown grant types reach this answer only after client authentication has passed.
    return oauthError(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("Unsupported grant type"));
}

// Issues a User access token for the account with the configured lifetime; both callers pass
// withRefresh as true.
SandboxReply AuthServer::tokenAnswer(quint64 accountId, bool withRefresh, const QString &refreshToken)
{
    QJsonObject o{{QStringLiteral("access_token"),
                   m_tokens.issueAccessToken(TokenStore::Kind::User, accountId, m_settings.accessTokenLifetimeSecs)},
                  {QStringLiteral("token_type"), QStringLiteral("bearer")},
                  {QStringLiteral("expires_in"), m_settings.accessTokenLifetimeSecs},
                  {QStringLiteral("scope"), QStringLiteral("read write")}};
    if (withRefresh)
        o.insert(QStringLiteral("refresh_token"), refreshToken);
    SandboxReply r = SandboxReply::json(o);
    r.withHeader("Cache-Control", "no-store").withHeader("Pragma", "no-cache");
    return r;
}
