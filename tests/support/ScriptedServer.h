#pragma once

#include "RecordedRequest.h"
#include "ScriptedReply.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

// An HTTP/1.1 server on loopback that records every request and answers from the test's
// script. Built on bare QTcpServer/QSslServer sockets with its own small parser rather than
// Qt HttpServer, which hides the connection and so cannot hang, drop or cut a body short.
//
// Choosing an answer: a queued one-shot reply for the route, else the fixed reply for the
// route, else the onAny handler, else 404. Routes match method and decoded path, no query.
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    using Reply = ScriptedReply;
    using Request = RecordedRequest;
    using Handler = std::function<Reply(const RecordedRequest &)>;

    explicit ScriptedServer(QObject *parent = nullptr);
    ~ScriptedServer() override;

    bool listen();
    bool listenTls(const QSslCertificate &certificate, const QSslKey &key);
    void close(); // stops listening and cuts every open connection
    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const; // "http://127.0.0.1:PORT" or "https://..."
    QUrl url(const QString &pathAndQuery) const; // baseUrl() with "/path?query" appended

    // Connections stay open between requests either way. With an idle time-out (ms, above
    // 0) answers also announce keep-alive, and a connection left idle that long is closed
    // by the server, as real servers do; for connections accepted from then on.
    void setKeepAlive(int idleCloseMs) { m_idleCloseMs = idleCloseMs; }

    void on(const QByteArray &method, const QString &path, Reply reply);
    void enqueue(const QByteArray &method, const QString &path, Reply reply);
    void onAny(Handler handler);
    void clearScript();

    QList<RecordedRequest> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    RecordedRequest last() const;
    void clearRequests() { m_requests.clear(); }
    int connectionCount() const { return m_connections; } // accepted so far
    int openConnectionCount() const;                       // accepted and not yet closed
    qint64 streamedBytes() const { return m_streamedBytes; } // body bytes of streamed answers sent so far

    // Spins an event loop until at least count requests were recorded.
    bool waitForRequests(int count, int timeoutMs = 5000);

signals:
    void requestReceived(int index);

private:
    using Route = QPair<QByteArray, QString>;

    bool startListening(QTcpServer *server);
    void acceptPending();
    Reply answer(const RecordedRequest &request);

    QTcpServer *m_server = nullptr;
    bool m_tls = false;
    int m_connections = 0;
    int m_idleCloseMs = 0;
    qint64 m_streamedBytes = 0;
    QList<RecordedRequest> m_requests;
    QHash<Route, Reply> m_fixed;
    QHash<Route, QQueue<Reply>> m_queued;
    Handler m_any;
};
