#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// One switched-on fault: which requests it hits and what happens to them.
struct SandboxFault {
    QString server;      // "api", "auth", "log"; empty = every server
    QByteArray method;   // empty = every method
    QString path;        // exact path (no trailing slash)
    int status = 0;      // 0 = answer normally (after `delayMs`)
    QByteArray body;     // answer body when `status` is set
    QByteArray contentType = "application/json;charset=UTF-8";
    bool htmlErrorPage = false; // answer `status` with a generated HTML error page instead of `body`
    int delayMs = 0;     // answer (or drop) this much later
    bool drop = false;   // close the connection without an answer
    int remaining = -1;  // how many requests it hits; -1 = until cleared
};

// Faults shared by the three servers. Control paths under /sandbox/ are never hit.
class FaultSwitches : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void add(const SandboxFault &fault);
    void clear();
    QList<SandboxFault> list() const { return m_faults; }
    // The first fault matching the request, counted as used.
    std::optional<SandboxFault> take(const QString &server, const QByteArray &method, const QString &path);

private:
    QList<SandboxFault> m_faults;
};
