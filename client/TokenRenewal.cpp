#include "TokenRenewal.h"

#include "AppContext.h"
#include "ClientLogging.h"
#include "HttpTransport.h"
#include "ParameterEncoding.h"
#include "SettingsKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

TokenRenewal::TokenRenewal(AppContext &context) : QObject(&context), m_context(context)
{
    setObjectName(QStringLiteral("TokenRenewal"));
}

TokenRenewal &TokenRenewal::of(AppContext &context)
{
    if (auto *existing = context.findChild<TokenRenewal *>(QStringLiteral("TokenRenewal"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TokenRenewal(context);
}

void TokenRenewal::renew(std::function<void()> then)
{
    m_waiting.append(std::move(then));
    if (m_running)
        return;
    m_running = true;

    const Config &config = m_context.config();
    QString refresh = m_context.store().text(Keys::RefreshToken);
    if (refresh.isEmpty())
        refresh = QStringLiteral("----");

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
    request.body = "grant_type=refresh_token&refresh_token=" + ParameterEncoding::escapeStrict(refresh);

    HttpTransport::perform(m_context, request, HttpTransport::Redirects::SameOrigin, [this](const HttpOutcome &outcome) {
        const QJsonDocument doc = QJsonDocument::fromJson(outcome.body);
        const bool tokenResponse = !outcome.networkError && outcome.status >= 200 && outcome.status < 300 && doc.isObject();
        if (tokenResponse) {
            const QJsonObject obj = doc.object();
            const QJsonValue access = obj.value(QStringLiteral("access_token"));
            qCInfo(lcApi).noquote() << "Refresh access token: "
                                           + (access.isString() ? Redact::marker(access.toString()) : QStringLiteral("nil"));
            m_context.store().setString(Keys::AccessToken, access.toString());
            m_context.store().setString(Keys::RefreshToken, obj.value(QStringLiteral("refresh_token")).toString());
        } else {
            QString description;
            if (doc.isObject()) {
                const QJsonObject obj = doc.object();
                description = obj.value(QStringLiteral("error_description")).toString();
                if (description.isEmpty())
                    description = obj.value(QStringLiteral("error")).toString();
            }
            if (description.isEmpty())
                description = outcome.errorText;
            qCInfo(lcApi).noquote() << "Authorization error: "
                                           + (description.isEmpty() ? QStringLiteral("Unknown error") : description);
        }
        finish();
    });
}

void TokenRenewal::finish()
{
    m_running = false;
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &then : waiting)
        then();
}
