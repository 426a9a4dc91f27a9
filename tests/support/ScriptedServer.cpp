/*
 * Runs a loopback HTTP server for tests. listen and listenTls create a plain or TLS server on a
 * port the system picks; each accepted socket is wrapped in a ScriptedConnection parented to this
 * object, and that connection calls answer once per complete request. answer records the request,
 * emits requestReceived, and then picks a reply in the order queued, fixed, catch-all handler,
 * 404. Connections are counted as direct children, so close and openConnectionCount both go
 * through findChildren.
 */
#include "ScriptedServer.h"

#include "ScriptedConnection.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTimer>

ScriptedServer::ScriptedServer(QObject *parent) : QObject(parent) {}

ScriptedServer::~ScriptedServer() = default;

bool ScriptedServer::listen()
{
    // Set before listening so baseUrl reports the http scheme for this server.
    m_tls = false;
    return startListening(new QTcpServer(this));
}

bool ScriptedServer::listenTls(const QSslCertificate &certificate, const QSslKey &key)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Offer only HTTP/1.1: a client that got h2 via ALPN would bypass the parser entirely.
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    auto *server = new QSslServer(this);
    server->setSslConfiguration(config);
    m_tls = true;
    return startListening(server);
}

// close runs first, so a second listen call drops the previous server and every connection it
// accepted. Port 0 lets the system choose a free port, read back through port(). On failure the
// server object is deleted and port() goes back to 0.
bool ScriptedServer::startListening(QTcpServer *server)
{
    close();
    m_server = server;
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &ScriptedServer::acceptPending);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        qWarning("ScriptedServer: cannot listen: %s", qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void ScriptedServer::close()
{
    // Only connection objects still parented here are found, so one already destroyed is neither
    // deleted again nor counted.
    const auto connections = findChildren<ScriptedConnection *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(connections);
    delete m_server;
    m_server = nullptr;
}

int ScriptedServer::openConnectionCount() const
{
    return int(findChildren<ScriptedConnection *>(Qt::FindDirectChildrenOnly).size());
}

bool ScriptedServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 ScriptedServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl ScriptedServer::baseUrl() const
{
    // The literal host matches QHostAddress::LocalHost used in startListening.
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

QUrl ScriptedServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void ScriptedServer::on(const QByteArray &method, const QString &path, Reply reply)
{
    // insert replaces any earlier fixed reply for the same method and path.
    m_fixed.insert({method, path}, std::move(reply));
}

void ScriptedServer::enqueue(const QByteArray &method, const QString &path, Reply reply)
{
    // operator[] creates the queue on first use; replies for a route come out in the order they
    // were queued.
    m_queued[{method, path}].enqueue(std::move(reply));
}

void ScriptedServer::onAny(Handler handler)
{
    m_any = std::move(handler);
}

void ScriptedServer::clearScript()
{
    m_fixed.clear();
    m_queued.clear();
    // Recorded requests and the connection and byte counters are kept.
    m_any = nullptr;
}

RecordedRequest ScriptedServer::last() const
{
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

// The check before the loop is needed because requests already recorded will not emit again. The
// nested loop lets sockets progress, the lambda quits once the count is reached, and the timer
// bounds the wait; the final check returns false on timeout.
bool ScriptedServer::waitForRequests(int count, int timeoutMs)
{
    if (requestCount() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &ScriptedServer::requestReceived, &loop, [&] {
        if (requestCount() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return requestCount() >= count;
}

void ScriptedServer::acceptPending()
{
    // A single signal may stand for several waiting sockets, so all pending ones are taken in one
    // pass.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Pre-increment numbers connections from 1. The idle time is read at accept, so
        // setKeepAlive affects only connections accepted afterwards.
        auto *connection = new ScriptedConnection(socket, ++m_connections,
                                                  [this](const RecordedRequest &r) { return answer(r); },
                                                  m_idleCloseMs, this);
        connect(connection, &ScriptedConnection::streamed, this, [this](qint64 bytes) { m_streamedBytes += bytes; });
    }
}

ScriptedServer::Reply ScriptedServer::answer(const RecordedRequest &request)
{
    // The request is recorded before a reply is chosen, so unrouted requests are counted as well;
    // the index emitted is that of this request.
    m_requests.append(request);
    // Listeners may still script the answer to this very request from here.
    emit requestReceived(int(m_requests.size()) - 1);

    const Route route{request.method, request.path};
    // An emptied queue stays in the hash but no longer matches, so the lookup falls through to the
    // fixed reply.
    if (auto it = m_queued.find(route); it != m_queued.end() && !it->isEmpty())
        return it->dequeue();
    if (auto it = m_fixed.constFind(route); it != m_fixed.constEnd())
        return *it;
    if (m_any)
        return m_any(request);
    // The 404 body names the request, e.g. "no route for GET /x\n".
    return Reply::text("no route for " + request.method + ' ' + request.path.toUtf8() + '\n', 404);
}
