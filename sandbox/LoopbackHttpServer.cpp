/*
 * Connects Qt's HTTP server to the sandbox. Each request is copied into a SandboxRequest and
 * checked against the shared FaultSwitches under this server's name. It is then either answered
 * through m_handler or turned into a delayed, dropped or replaced answer. With no handler set,
 * requests get a generated 404 page.
 */
#include "LoopbackHttpServer.h"

#include "FaultSwitches.h"
#include "SandboxLogging.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer(const QString &name, FaultSwitches *faults, QObject *parent)
    : QAbstractHttpServer(parent), m_name(name), m_faults(faults)
{
}

void LoopbackHttpServer::serve(QTcpServer *listener)
{
    // The server becomes the listener's parent, so the listener lives as long as the server does.
    listener->setParent(this);
    bind(listener);
}

bool LoopbackHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const SandboxRequest copy = SandboxRequest::from(request);
    qCDebug(lcSandbox) << m_name << copy.method << copy.path;

    const std::optional<SandboxFault> fault =
        m_faults ? m_faults->take(m_name, copy.method, copy.path) : std::nullopt;
    if (!fault) {
        answer(socket, copy);
        // Returning true tells QAbstractHttpServer the request was handled, here and on the fault
        // path.
        return true;
    }

    // Faulty answers go out from a timer even without a delay, after the server has
    // finished with the request it handed us.
    QPointer<QTcpSocket> guard(socket);
    const SandboxFault f = *fault;
    // The socket is the timer's context object, so the callback is dropped if the socket is
    // deleted first. guard additionally skips a socket that has disconnected meanwhile.
    QTimer::singleShot(f.delayMs, socket, [this, guard, f, copy] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        if (f.drop) {
            guard->abort();
            return;
        }
        // A status of 0 means a normal answer, only delayed by delayMs.
        if (f.status == 0) {
            answer(guard, copy);
            return;
        }
        SandboxReply reply;
        if (f.htmlErrorPage) {
            reply = SandboxReply::htmlErrorPage(f.status);
        } else {
            reply.status = f.status;
            reply.body = f.body;
            // A custom fault answer carries only the given status, body and content type.
            reply.headers.append(qMakePair(QByteArray("Content-Type"), f.contentType));
        }
        guard->write(reply.serialize());
    });
    return true;
}

void LoopbackHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Q_UNUSED(request);
    socket->write(SandboxReply::htmlErrorPage(404).serialize());
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const SandboxRequest &request)
{
    // With no handler set, every request gets a 404 HTML page.
    const SandboxReply reply = m_handler ? m_handler(request) : SandboxReply::htmlErrorPage(404);
    socket->write(reply.serialize());
}
