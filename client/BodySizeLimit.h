#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;

// Stops a transfer as soon as its body is larger than any real answer. The application
// server is plain HTTP: a server, or anyone on the way, that streams without end must not
// fill the memory and stall the interface until the time-out.
class BodySizeLimit : public QObject {
    Q_OBJECT
public:
    // The largest real answer, a page of 999 operations, is about 270 KB.
    static constexpr qint64 defaultMaxBytes = 4 * 1024 * 1024;

    // Watches `reply` (and is owned by it): once the announced length or the bytes received
    // pass `maxBytes`, the reply is aborted and `exceeded(reply)` tells why.
    static BodySizeLimit *watch(QNetworkReply *reply, qint64 maxBytes = defaultMaxBytes);
    // The whole body of a finished, watched reply. Packed answers are unpacked only as
    // they are read, so this reads piece by piece and gives up, empty and with
    // `exceeded(reply)` true, as soon as the unpacked body passes the limit.
    static QByteArray readBody(QNetworkReply *reply);
    // Whether `reply` was stopped by its limit (its error is then "operation canceled"),
    // while it arrived or by readBody.
    static bool exceeded(const QNetworkReply *reply);
    // What the user reads when an answer was stopped.
    static QString failureText();

private:
    BodySizeLimit(QNetworkReply *reply, qint64 maxBytes);
    void check(qint64 bytes);

    QNetworkReply *m_reply;
    qint64 m_maxBytes;
    bool m_exceeded = false;
};
