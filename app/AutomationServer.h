#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QQuickWindow>

class AppContext;
class AppDelegate;
class QTcpServer;
class QTcpSocket;
class VirtualScheduler;

// Lets a test or a script drive the running app: one JSON object per line in, one
// answer per line out, each request carrying the session's token. It listens on a
// random loopback port and acts through the same slots the views use.
class AutomationServer : public QObject {
    Q_OBJECT
public:
    AutomationServer(AppContext &context, AppDelegate &delegate, QObject *parent = nullptr);

    // Listens and writes {"port":..., "token": "..."} to `file` (owner-only).
    bool start(const QString &file, QString *error);
    void setVirtualClock(VirtualScheduler *clock) { m_clock = clock; }
    void setQuickWindow(QQuickWindow *window) { m_quickWindow = window; }
    // The embedded sandbox's application server, for scripts that read its SMS codes.
    void setSandboxUrl(const QUrl &url) { m_sandboxUrl = url; }

    // One command, as the socket gets it (without the token check); public for tests.
    QJsonObject handle(const QJsonObject &command);

private:
    void readFrom(QTcpSocket *socket);

    AppContext &m_context;
    AppDelegate &m_delegate;
    QTcpServer *m_server = nullptr;
    QByteArray m_token;
    VirtualScheduler *m_clock = nullptr;
    QPointer<QQuickWindow> m_quickWindow;
    QUrl m_sandboxUrl;
};
