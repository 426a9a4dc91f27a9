#pragma once

#include "SandboxReply.h"
#include "SandboxRequest.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <functional>

// The usage-event log server: one index per day ("logs-yyyy-MM-dd"), Basic
// authentication for the user "logs", answers shaped like a search index's document API.
// It also serves the page the payment page returns to.
class LogServer
{
public:
    using Clock = std::function<QDateTime()>;

    LogServer(const QString &password, Clock clock) : m_password(password), m_clock(std::move(clock)) {}

    SandboxReply handle(const SandboxRequest &request);
    QList<QJsonObject> events(const QDate &day) const { return m_events.value(day); }

    // Called for every accepted event (as stored, with the ingest "timestamp").
    std::function<void(const QDate &, const QJsonObject &)> onEvent;

private:
    SandboxReply index(const SandboxRequest &request, const QDate &day);

    QString m_password;
    Clock m_clock;
    QMap<QDate, QList<QJsonObject>> m_events;
    qint64 m_sequence = 0;
};
