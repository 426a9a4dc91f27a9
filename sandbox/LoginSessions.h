#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

// Browser sessions of the authorization server, identified by a cookie: the form's
// anti-forgery token, the authorization request waiting for the login, and, once
// logged in, the account.
class LoginSessions
{
public:
    struct Session {
        QString csrf;
        QString savedRequest; // absolute address of the authorization request
        quint64 accountId = 0; // 0 = not logged in
        QDateTime lastUsed;
    };

    explicit LoginSessions(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

    // The live session with this id, or null.
    Session *find(const QString &id);
    // A new empty session; returns its id.
    QString create();
    // Gives the session a new id (after login, against session fixation); returns it.
    QString renew(const QString &id);

private:
    void purge();

    std::function<QDateTime()> m_clock;
    QHash<QString, Session> m_sessions;
};
