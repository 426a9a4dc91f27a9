/*
 * Renews one of two tokens for an application context: the user's access token through a
 * refresh-token grant posted to the authorization server, or the sign-up token through a
 * client-credentials record request. Each context has at most one renewal object per token kind,
 * found again by its object name among the context's children. renew queues the caller's callback
 * and starts work only when nothing is running. Both paths end in finish, which clears the running
 * flag and hands the queued callbacks the result.
 */
#include "TokenRenewal.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "ClientLogging.h"
#include "HttpTransport.h"
#include "ParameterEncoding.h"
#include "SettingsKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// of() looks the services up by this name, so the two names must stay distinct.
QString serviceName(TokenRenewal::Token token)
{
    return token == TokenRenewal::Token::User ? QStringLiteral("TokenRenewal") : QStringLiteral("SignUpTokenRenewal");
}

} // namespace

TokenRenewal::TokenRenewal(AppContext &context, Token token) : QObject(&context), m_context(context), m_token(token)
{
    setObjectName(serviceName(token));
}

TokenRenewal &TokenRenewal::of(AppContext &context, Token token)
{
    // The constructor parents the service to the context, so it is a direct child and the context
    // owns it.
    if (auto *existing = context.findChild<TokenRenewal *>(serviceName(token), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TokenRenewal(context, token);
}

void TokenRenewal::renew(std::function<void(bool)> then)
{
    m_waiting.append(std::move(then));
    // A renewal is already under way, so this callback just waits for its result.
    if (m_running)
        return;
    m_running = true;
    if (m_token == Token::User)
        renewUserToken();
    else
        renewSignUpToken();
}

void TokenRenewal::renewUserToken()
{
    const Config &config = m_context.config();
    QString refresh = m_context.store().text(Keys::RefreshToken);
    if (refresh.isEmpty())
        refresh = QStringLiteral("----");

    // Trailing slashes are chopped so that the path is joined with exactly one slash.
    QString base = config.authBaseUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    URLRequest request;
    request.method = "POST";
    request.url = QUrl::fromEncoded((base + QStringLiteral("/oauth/token")).toUtf8(), QUrl::StrictMode);
    request.headers = {
        {"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
        {"Accept", "application/json"},
        {"Authorization", "Basic " + (QStringLiteral("murvoUser:") + config.murvoUserSecret).toUtf8().toBase64()},
    };
    // The refresh token goes into a form-encoded body, so it is strictly percent-escaped.
    request.body = "grant_type=refresh_token&refresh_token=" + ParameterEncoding::escapeStrict(refresh);

    HttpTransport::perform(m_context, request, HttpTransport::Redirects::SameOrigin, [this](const HttpOutcome &outcome) {
        const QJsonDocument doc = QJsonDocument::fromJson(outcome.body);
        // A body that is not valid JSON gives a null document, so doc.isObject() is false and the
        // error branch runs.
        const bool tokenResponse = !outcome.networkError && outcome.status >= 200 && outcome.status < 300 && doc.isObject();
        if (tokenResponse) {
            const QJsonObject obj = doc.object();
            const QJsonValue access = obj.value(QStringLiteral("access_token"));
            qCInfo(lcApi).noquote() << "Refresh access token: "
                                           + (access.isString() ? Redact::marker(access.toString()) : QStringLiteral("nil"));
            // A missing or non-string key gives an empty string, and that empty string is what
            // gets stored.
            m_context.store().setString(Keys::AccessToken, access.toString());
            m_context.store().setString(Keys::RefreshToken, obj.value(QStringLiteral("refresh_token")).toString());
        } else {
            QString description;
            if (doc.isObject()) {
                const QJsonObject obj = doc.object();
                // The description is taken from error_description first, then from error, and last
                // from the transport's error text.
                description = obj.value(QStringLiteral("error_description")).toString();
                if (description.isEmpty())
                    description = obj.value(QStringLiteral("error")).toString();
            }
            if (description.isEmpty())
                description = outcome.errorText;
            qCInfo(lcApi).noquote() << "Authorization error: "
                                           + (description.isEmpty() ? QStringLiteral("Unknown error") : description);
        }
        // Both branches reach this call, so every waiting caller is answered.
        finish(tokenResponse);
    });
}

// The same request as before sign-in: the app's client credentials for a sign-up token.
void TokenRenewal::renewSignUpToken()
{
    ApiPay::requestRecord<AnswerToken1>(
        m_context, APIRouter::murvoGetToken1(), false,
        [this](const AnswerToken1 &answer) {
            const QString token = answer.access_token;
            qCInfo(lcApi).noquote() << "Refresh sign-up token: " + Redact::marker(token);
            m_context.store().setString(Keys::SimpleAuthToken, token);
            finish(true);
        },
        [this](const QString &error) {
            qCInfo(lcApi).noquote() << "Sign-up token error: " + error;
            finish(false);
        });
}

void TokenRenewal::finish(bool renewed)
{
    m_running = false;
    // The queue is emptied before the callbacks run. A callback that calls renew therefore starts
    // a new renewal with a fresh queue and is not run in this loop.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &then : waiting)
        then(renewed);
}
