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
    };

    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Behaviour behaviour = Normal;
    int delayMs = 0; // how long the peer takes before answering (or dropping)

    static ScriptedReply json(QByteArray body, int status = 200);
    static ScriptedReply html(QByteArray body, int status = 200);
    static ScriptedReply text(QByteArray body, int status = 200);
    static ScriptedReply redirect(QByteArray location, int status = 302);
    static ScriptedReply empty(int status = 200);
    static ScriptedReply hang();
    static ScriptedReply drop();
    static ScriptedReply truncated(QByteArray body, int status = 200);

    ScriptedReply &withHeader(QByteArray name, QByteArray value);
    ScriptedReply &withDelay(int ms);
    ScriptedReply &withReason(QByteArray phrase);

    static QByteArray standardReason(int status);
};
