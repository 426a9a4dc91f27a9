/*
 * Keeps browser sessions in a hash keyed by random id. Every successful lookup refreshes lastUsed,
 * and sessions idle longer than 30 minutes are erased when looked up. create trims the table first
 * once it holds 2000 entries.
 */
#include "LoginSessions.h"

#include "WireFormat.h"

namespace {
constexpr int idleLifetimeSecs = 30 * 60;
constexpr qsizetype maxSessions = 2000;
} // namespace

LoginSessions::Session *LoginSessions::find(const QString &id)
{
    const auto it = m_sessions.find(id);
    if (id.isEmpty() || it == m_sessions.end())
        return nullptr;
    // Idle longer than 30 minutes: the session is removed and reported as absent.
    if (it->lastUsed.secsTo(m_clock()) > idleLifetimeSecs) {
        m_sessions.erase(it);
        return nullptr;
    }
    it->lastUsed = m_clock();
    return &*it;
}

QString LoginSessions::create()
{
    purge();
    const QString id = WireFormat::randomToken(32);
    Session s;
    s.csrf = WireFormat::newUuid();
    s.lastUsed = m_clock();
    m_sessions.insert(id, s);
    return id;
}

QString LoginSessions::renew(const QString &id)
{
    // The session data moves to the fresh id, and the old id no longer finds anything.
    const Session s = m_sessions.take(id);
    const QString fresh = WireFormat::randomToken(32);
    m_sessions.insert(fresh, s);
    return fresh;
}

void LoginSessions::purge()
{
    // Below the cap nothing is purged. At the cap, idle sessions go first, then sessions in hash
    // order until one slot is free for create's insert.
    if (m_sessions.size() < maxSessions)
        return;
    const QDateTime now = m_clock();
    m_sessions.removeIf([&](const auto &it) { return it.value().lastUsed.secsTo(now) > idleLifetimeSecs; });
    while (m_sessions.size() >= maxSessions)
        m_sessions.erase(m_sessions.begin());
}
