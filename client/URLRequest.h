#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <utility>

// A request ready to go on the wire: what the executor sends, byte for byte.
struct URLRequest {
    QByteArray method;
    QUrl url; // full address with its already-encoded query
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order they are sent
    QByteArray body;
    bool handlesCookies = true;

    // The first header of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
};

// A parameter value that cannot be written into a request (a NaN amount, a text that is
// not valid Unicode).
struct ParameterEncodingError {
    QString reason;
    QString description() const;
};
