#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QUrl>
#include <functional>

class AppContext;
class StallWatch;
class AppDelegate;
class RecordingUrlOpener;
class OutletOwner;
class QTcpServer;
class QTcpSocket;
class VirtualScheduler;
class View;

// Lets a test or a script drive the running app: one JSON object per line in, one
// answer per line out, each request carrying the session's token. It listens on a
// random loopback port and acts through the same slots the views use.
//
// A connection that has not yet sent a line with the right token is a stranger: only a
// few strangers are let in at once, and one that sends nothing valid for a few seconds is
// closed, so idle connections cannot starve the app.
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
    // How long a stranger may stay, and how many may wait at once.
    void setHandshakeLimits(int timeoutMs, int maxStrangers)
    {
        m_handshakeMs = timeoutMs;
        m_maxStrangers = maxStrangers;
    }
    quint16 port() const;

    // One command, as the socket gets it (without the token check); public for tests.
    QJsonObject handle(const QJsonObject &command);
    // The commands it knows, by name.
    QStringList commands() const { return m_commands.keys(); }

private:
    using Command = std::function<QJsonObject(const QJsonObject &)>;
    void addCommands();
    void accept();
    void readFrom(QTcpSocket *socket);

    // The outlet a command names: on a table's row when "table" and "row" are given,
    // else on the screens shown, top first. Sets `error` when there is none.
    View *findOutlet(const QJsonObject &command, QString *error) const;
    OutletOwner *findCell(const QJsonObject &command, QString *error) const;

    AppContext &m_context;
    AppDelegate &m_delegate;
    QTcpServer *m_server = nullptr;
    QByteArray m_token;
    QHash<QString, Command> m_commands;
    QSet<QTcpSocket *> m_strangers;
    int m_handshakeMs = 5000;
    int m_maxStrangers = 4;
    VirtualScheduler *m_clock = nullptr;
    QPointer<QQuickWindow> m_quickWindow;
    QUrl m_sandboxUrl;
    StallWatch *m_stalls = nullptr;
    // Takes the browser's place once the server has started.
    RecordingUrlOpener *m_urls = nullptr;
};
