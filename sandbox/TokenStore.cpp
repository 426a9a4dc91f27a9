/*
 * Keeps three in-memory tables keyed by random text (access grants, refresh tokens and
 * authorization codes) and checks expiry against the clock passed in. Access tokens and codes
 * expire by time; refresh tokens last until they are consumed or revoked. Expired entries stay in
 * their tables until purge() removes them.
 */
#include "TokenStore.h"

#include "WireFormat.h"

namespace {
// Codes live five minutes.
constexpr int codeLifetimeSecs = 300;
constexpr qsizetype purgeThreshold = 5000;
} // namespace

QString TokenStore::issueAccessToken(Kind kind, quint64 accountId, int lifetimeSecs)
{
    purge();
    const QString token = WireFormat::randomToken(40);
    m_access.insert(token, Grant{kind, accountId, m_clock().addSecs(lifetimeSecs)});
    return token;
}

std::optional<TokenStore::Grant> TokenStore::accessGrant(const QString &token) const
{
    const auto it = m_access.constFind(token);
    // An expiry equal to "now" already counts as expired, and an empty token is refused before any
    // match is used.
    if (token.isEmpty() || it == m_access.constEnd() || it->expires <= m_clock())
        return std::nullopt;
    return *it;
}

QString TokenStore::issueRefreshToken(quint64 accountId)
{
    const QString token = WireFormat::randomToken(48);
    m_refresh.insert(token, accountId);
    return token;
}

std::optional<quint64> TokenStore::useRefreshToken(const QString &token, bool consume)
{
    const auto it = m_refresh.find(token);
    if (token.isEmpty() || it == m_refresh.end())
        return std::nullopt;
    const quint64 account = *it;
    if (consume)
        m_refresh.erase(it);
    return account;
}

QString TokenStore::issueCode(quint64 accountId, const QString &redirectUri)
{
    purge();
    const QString code = WireFormat::randomToken(20);
    m_codes.insert(code, Code{accountId, redirectUri, m_clock().addSecs(codeLifetimeSecs)});
    return code;
}

std::optional<TokenStore::Code> TokenStore::takeCode(const QString &code)
{
    const auto it = m_codes.find(code);
    if (code.isEmpty() || it == m_codes.end())
        return std::nullopt;
    const Code c = *it;
    // The code is erased before its expiry is checked, so a late attempt uses it up as well.
    m_codes.erase(it);
    if (c.expires <= m_clock())
        return std::nullopt;
    return c;
}

void TokenStore::expireAccessTokens()
{
    // Drops every grant, client and user alike, so each later lookup answers none.
    m_access.clear();
}

void TokenStore::revokeRefreshTokens()
{
    m_refresh.clear();
}

void TokenStore::purge()
{
    // Purging runs only while issuing, and only once access grants and codes together reach 5000;
    // refresh tokens are not counted or purged here.
    if (m_access.size() + m_codes.size() < purgeThreshold)
        return;
    const QDateTime now = m_clock();
    m_access.removeIf([&](const auto &it) { return it.value().expires <= now; });
    m_codes.removeIf([&](const auto &it) { return it.value().expires <= now; });
}
