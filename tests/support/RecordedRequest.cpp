/*
 * Reads headers and the query of a recorded request. Header names match case-insensitively, and
 * the first match wins.
 */
#include "RecordedRequest.h"

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QMap<QByteArray, QByteArray> RecordedRequest::cookies() const
{
    QMap<QByteArray, QByteArray> result;
    for (const auto &[key, value] : headers) {
        if (key.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        // Each Cookie header is split on ';' and each trimmed name=value pair is kept. Items with
        // no '=' or an empty name are skipped, and "a=1; a=2" keeps a=1. "a=" yields an empty
        // value.
        for (const QByteArray &pair : value.split(';')) {
            const QByteArray item = pair.trimmed();
            const qsizetype eq = item.indexOf('=');
            if (item.isEmpty() || eq <= 0)
                continue;
            const QByteArray name = item.left(eq).trimmed();
            if (!result.contains(name))
                result.insert(name, item.mid(eq + 1).trimmed());
        }
    }
    return result;
}

QUrlQuery RecordedRequest::query() const
{
    // Only the bytes are turned into a QString; percent escapes stay for QUrlQuery to decode on
    // request.
    return QUrlQuery(QString::fromUtf8(rawQuery));
}
