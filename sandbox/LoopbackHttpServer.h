#pragma once

#include "SandboxReply.h"
#include "SandboxRequest.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <functional>

class FaultSwitches;

// One of the sandbox's servers: hands every request to one handler, after applying the
// switched-on faults (delay, drop, canned answer). Answers are written by us, so any
// status and body can be sent and a delayed answer never blocks the event loop.
class LoopbackHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<SandboxReply(const SandboxRequest &)>;

    LoopbackHttpServer(const QString &name, FaultSwitches *faults, QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Serves the connections of `listener` (listening on a loopback address), which it
    // takes over. A TLS listener (QSslServer) hands over encrypted connections.
    void serve(QTcpServer *listener);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answer(QTcpSocket *socket, const SandboxRequest &request);

    QString m_name;
    FaultSwitches *m_faults;
    Handler m_handler;
};
