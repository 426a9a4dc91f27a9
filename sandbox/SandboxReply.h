#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// One answer of a sandbox server, written to the socket as it stands.
struct SandboxReply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static SandboxReply json(const QJsonValue &value, int status = 200);
    // A JSON body already written.
    static SandboxReply jsonBytes(QByteArray body, int status = 200);
    // An application error as the client expects it: {"errorType": N, "errorMessage": "..."}.
    // The HTTP status follows the error type when that is an HTTP error code.
    static SandboxReply apiError(int errorType, const QString &message);
    static SandboxReply html(const QString &page, int status = 200);
    static SandboxReply redirect(const QString &location);
    // A server-generated HTML error page, as a proxy or servlet container would send.
    static SandboxReply htmlErrorPage(int status);

    SandboxReply &withHeader(const QByteArray &name, const QByteArray &value);
    // Status line, headers (with Content-Length) and body.
    QByteArray serialize() const;
};

QByteArray reasonPhrase(int status);
// Escapes text for HTML element content and double-quoted attributes.
QString htmlEscape(const QString &text);
