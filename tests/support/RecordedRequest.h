#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One request as the scripted server saw it on the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;   // request-target bytes exactly as received, e.g. "/cards?clientSpaceId=1"
    QString path;        // percent-decoded path, no query
    QByteArray rawQuery; // bytes after '?', still encoded
    QByteArray version;  // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers; // received order, names as sent
    QByteArray body;
    int connection = 0;  // 1-based number of the TCP connection it came on; equal numbers mean reuse

    // Case-insensitive; the first header of that name, or empty.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // All Cookie headers merged; a repeated name keeps its first value.
    QMap<QByteArray, QByteArray> cookies() const;
    // Values stay encoded inside; ask with QUrl::FullyDecoded. '+' is not a space here.
    QUrlQuery query() const;
};
