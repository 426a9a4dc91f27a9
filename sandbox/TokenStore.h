#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// Tokens and authorization codes of the authorization server. Every value is random
// and unguessable; codes are single-use and short-lived.
class TokenStore
{
public:
    enum class Kind { Client, User };
    struct Grant {
        Kind kind = Kind::Client;
        quint64 accountId = 0; // user tokens only
        QDateTime expires;
    };
    struct Code {
        quint64 accountId = 0;
        QString redirectUri;
        QDateTime expires;
    };

    explicit TokenStore(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

    QString issueAccessToken(Kind kind, quint64 accountId, int lifetimeSecs);
    // The grant of a known, unexpired access token.
    std::optional<Grant> accessGrant(const QString &token) const;

    QString issueRefreshToken(quint64 accountId);
    // The account of a known refresh token; with `consume` the token is used up.
    std::optional<quint64> useRefreshToken(const QString &token, bool consume);

    QString issueCode(quint64 accountId, const QString &redirectUri);
    std::optional<Code> takeCode(const QString &code);

    void expireAccessTokens();
    void revokeRefreshTokens();

private:
    void purge();

    std::function<QDateTime()> m_clock;
    QHash<QString, Grant> m_access;
    QHash<QString, quint64> m_refresh;
    QHash<QString, Code> m_codes;
};
