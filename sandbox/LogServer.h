#pragma once

#include "SandboxReply.h"
#include "SandboxRequest.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <functional>

// The usage-event log server: one index per day ("logs-yyyy-MM-dd"), Basic
// authentication for the user "logs", answers shaped like a search index's document API.
// It also serves the page the payment page returns to.
class LogServer
{
public:
    using Clock = std::function<QDateTime()>;

    // The app reports every tap, and the sandbox may run inside it for days: only the
    // newest events are kept, compactly, so its memory stays flat.
    static constexpr qsizetype keptEvents = 1000;

    LogServer(const QString &password, Clock clock) : m_password(password), m_clock(std::move(clock)) {}

    SandboxReply handle(const SandboxRequest &request);
    // The kept events of `day`, oldest first.
    QList<QJsonObject> events(const QDate &day) const;

    // Called for every accepted event (as stored, with the ingest "timestamp").
    std::function<void(const QDate &, const QJsonObject &)> onEvent;

private:
    SandboxReply index(const SandboxRequest &request, const QDate &day);

    QString m_password;
    Clock m_clock;
    struct KeptEvent {
        QDate day;
        QByteArray json;
    };
    QList<KeptEvent> m_events;
    qint64 m_sequence = 0;
};
