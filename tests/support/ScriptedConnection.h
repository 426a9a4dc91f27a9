#pragma once

#include "RecordedRequest.h"
#include "ScriptedReply.h"

#include <QObject>
#include <functional>

class QTcpSocket;
class QTimer;

// One client connection of the scripted server: reads HTTP/1.1 requests off the socket one
// after another and writes whatever the script decides, including the broken answers.
class ScriptedConnection : public QObject {
    Q_OBJECT
public:
    // Called once per complete request; records it and picks the reply.
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;

    // With `idleCloseMs` above 0 the connection announces keep-alive and closes itself
    // after that long without a request, as real servers do with idle connections.
    ScriptedConnection(QTcpSocket *socket, int number, Handler handler, int idleCloseMs = 0,
                       QObject *parent = nullptr);

    int number() const { return m_number; }

signals:
    // Body bytes of a streamed answer handed to the socket.
    void streamed(qint64 bytes);

private:
    enum class Parse { Incomplete, Complete, Invalid };

    void readIncoming();
    void processBuffer();
    Parse takeRequest(RecordedRequest &out, int &errorStatus);
    void deliver(const ScriptedReply &reply, bool headOnly, bool closeAfter);
    void reject(int status);
    void closeSoon();
    void waitIdle();
    void startStream(const ScriptedReply &reply, QByteArray head);
    void feedStream();

    QTcpSocket *m_socket;
    int m_number;
    Handler m_handler;
    QByteArray m_buffer;
    bool m_busy = false;    // a request is waiting for its (possibly delayed) answer
    bool m_hung = false;    // told to hang: read and forget everything from now on
    bool m_closing = false; // answered for the last time
    int m_idleCloseMs = 0;
    QTimer *m_idle = nullptr;
    QByteArray m_streamChunk;
    qint64 m_streamLeft = 0; // -1 = without end
};
