/*
 * Implements the event log server. handle serves the payment-complete page without credentials,
 * checks Basic credentials, parses the day from a "/logs-…/log" path and passes POSTs to index.
 * index validates the event, optionally stamps it, keeps it and answers like a search index
 * document write. Accepted events go into a list capped at keptEvents, with the oldest dropped
 * first, and are also handed to onEvent. All errors share the shape built by indexError.
 */
#include "LogServer.h"

#include "AuthServer.h"
#include "TextShape.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Builds an error body with type and reason, repeated inside a one-element root_cause array, plus
// the status. A 401 also carries a Basic challenge header.
SandboxReply indexError(int status, const QString &type, const QString &reason)
{
    const QJsonObject cause{{QStringLiteral("type"), type}, {QStringLiteral("reason"), reason}};
    QJsonObject error = cause;
    error.insert(QStringLiteral("root_cause"), QJsonArray{cause});
    SandboxReply r = SandboxReply::json(QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("status"), status}}, status);
    if (status == 401)
        r.withHeader("WWW-Authenticate", "Basic realm=\"security\" charset=\"UTF-8\"");
    return r;
}

// The event record's keys and whether each is text (else a number).
struct EventKey {
    const char *key;
    enum { Text, Number, Integer } kind;
};
// Keys are checked in this order, so a record with several bad fields is reported by the first of
// them here. Keys not listed are accepted and kept.
constexpr EventKey eventKeys[] = {
    {"action", EventKey::Text},       {"quary", EventKey::Text},        {"manufacturer", EventKey::Text},
    {"appVersion", EventKey::Text},   {"packagename", EventKey::Text},  {"model", EventKey::Text},
    {"osversion", EventKey::Text},    {"screenwidth", EventKey::Number}, {"screenheight", EventKey::Number},
    {"tag", EventKey::Text},          {"firstInstallTime", EventKey::Text}, {"actiontime", EventKey::Text},
    {"androidID", EventKey::Text},    {"count", EventKey::Integer},
};

QString recordProblem(const QJsonObject &event)
{
    for (const EventKey &k : eventKeys) {
        const QJsonValue v = event.value(QLatin1String(k.key));
        const bool ok = k.kind == EventKey::Text ? v.isString()
            : k.kind == EventKey::Number          ? v.isDouble()
                                                  : v.isDouble() && v.toDouble() == double(qint64(v.toDouble()));
        if (!ok)
            return QStringLiteral("failed to parse field [%1]: missing or of the wrong type").arg(QLatin1String(k.key));
    }
    return {};
}

} // namespace

QList<QJsonObject> LogServer::events(const QDate &day) const
{
    QList<QJsonObject> out;
    for (const KeptEvent &e : m_events) {
        // Stored events are compact JSON bytes and are parsed back into objects here.
        if (e.day == day)
            out.append(QJsonDocument::fromJson(e.json).object());
    }
    return out;
}

SandboxReply LogServer::handle(const SandboxRequest &request)
{
    // Matched before the credential check, so this page needs no credentials.
    if (request.path == u"/payment-complete" && request.method == "GET")
        return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                                                 "<title>Оплата</title></head><body><p>Оплата завершена. "
                                                 "Вернитесь в приложение.</p></body></html>"));

    const auto credentials = request.basicCredentials();
    // The user must be exactly "logs", and the password is compared through secretsEqual.
    if (!credentials || credentials->first != u"logs" || !secretsEqual(credentials->second, m_password))
        return indexError(401, QStringLiteral("security_exception"),
                          QStringLiteral("missing authentication credentials for REST request"));

    const QStringView path = request.path;
    // "/logs-" (6 characters) plus a ten-character day plus "/log" (4 characters) makes exactly
    // 20. The day text is sliced from position 6.
    const bool logPath = path.size() == 20 && path.startsWith(u"/logs-") && path.endsWith(u"/log");
    const auto day = logPath ? WireFormat::parseDay(path.sliced(6, 10).toString()) : std::nullopt;
    // A wrong shape and an unparsable day both give the index-not-found 404. This is checked
    // before the method, so a bad path never yields 405.
    if (!day)
        return indexError(404, QStringLiteral("index_not_found_exception"), QStringLiteral("no such index"));
    if (request.method != "POST")
        return indexError(405, QStringLiteral("method_not_allowed"),
                          QStringLiteral("Incorrect HTTP method for uri [%1], allowed: [POST]").arg(request.path));
    return index(request, *day);
}

SandboxReply LogServer::index(const SandboxRequest &request, const QDate &day)
{
    const QString pipeline = request.queryValue(QStringLiteral("pipeline"));
    // Only no pipeline or "timestamper" is allowed; any other name gets a 400.
    if (!pipeline.isEmpty() && pipeline != u"timestamper")
        return indexError(400, QStringLiteral("illegal_argument_exception"),
                          QStringLiteral("pipeline with id [%1] does not exist").arg(pipeline));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &parseError);
    // Unparsable JSON and non-object JSON share one mapper_parsing_exception.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return indexError(400, QStringLiteral("mapper_parsing_exception"), QStringLiteral("failed to parse"));
    QJsonObject event = doc.object();
    const QString problem = recordProblem(event);
    if (!problem.isEmpty())
        return indexError(400, QStringLiteral("mapper_parsing_exception"), problem);

    if (pipeline == u"timestamper")
        event.insert(QStringLiteral("timestamp"), m_clock().toUTC().toString(Qt::ISODateWithMs));
    m_events.append({day, QJsonDocument(event).toJson(QJsonDocument::Compact)});
    // Appending first and then dropping the oldest keeps at most keptEvents entries, so the 1001st
    // event pushes out the first.
    if (m_events.size() > keptEvents)
        m_events.removeFirst();
    if (onEvent)
        onEvent(day, event);

    const QString indexName = QStringLiteral("logs-") + WireFormat::day(day);
    // _seq_no counts accepted events from 0 across all days. The version and shard fields are
    // fixed values.
    return SandboxReply::json(QJsonObject{{QStringLiteral("_index"), indexName},
                                          {QStringLiteral("_id"), WireFormat::randomToken(20)},
                                          {QStringLiteral("_version"), 1},
                                          {QStringLiteral("result"), QStringLiteral("created")},
                                          {QStringLiteral("_shards"), QJsonObject{{QStringLiteral("total"), 2},
                                                                                   {QStringLiteral("successful"), 1},
                                                                                   {QStringLiteral("failed"), 0}}},
                                          {QStringLiteral("_seq_no"), double(m_sequence++)},
                                          {QStringLiteral("_primary_term"), 1}},
                              201);
}
