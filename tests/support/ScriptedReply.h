#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// What the scripted server sends back for one request, and how it misbehaves if asked to.
struct ScriptedReply {
    enum Behaviour {
        Normal,
        Hang,         // read the request, never answer, keep the socket open
        Drop,         // close the connection without a single byte of answer
        TruncateBody, // full Content-Length in the headers, half the body, then close
        Stream,       // no length announced: the body repeated streamBytes long (or without end), then close
    };

    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Behaviour behaviour = Normal;
    int delayMs = 0; // how long the peer takes before answering (or dropping)
    qint64 streamBytes = -1; // Stream: how many body bytes in all; -1 = as long as the client reads

    static ScriptedReply json(QByteArray body, int status = 200);
    static ScriptedReply html(QByteArray body, int status = 200);
    static ScriptedReply text(QByteArray body, int status = 200);
    static ScriptedReply redirect(QByteArray location, int status = 302);
    static ScriptedReply empty(int status = 200);
    static ScriptedReply hang();
    static ScriptedReply drop();
    static ScriptedReply truncated(QByteArray body, int status = 200);
    // A body that is `chunk` over and over, `totalBytes` long or endless (-1), written only as
    // fast as the client takes it, with the end marked by closing the connection.
    static ScriptedReply stream(QByteArray chunk, qint64 totalBytes = -1);

    ScriptedReply &withHeader(QByteArray name, QByteArray value);
    ScriptedReply &withDelay(int ms);
    ScriptedReply &withReason(QByteArray phrase);

    static QByteArray standardReason(int status);
};
