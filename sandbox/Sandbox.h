#pragma once

#include "BackendRecords.h"
#include "FaultSwitches.h"
#include "SandboxOptions.h"

#include "Config.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <memory>

class ApiServer;
class AuthServer;
class BackendState;
class LoginSessions;
class LogServer;
class LoopbackHttpServer;
class TokenStore;
struct SandboxParts;

// An emulator of the service's three servers on loopback, for the app's default run,
// demos and tests: the application server (JSON endpoints over demo data), the
// authorization server (login form, authorization and token endpoints) and the HTTPS log
// server. It runs in the calling thread's event loop and never blocks it.
//
//     Sandbox sandbox;
//     if (!sandbox.start()) qFatal("%s", qPrintable(sandbox.errorString()));
//     Config config = sandbox.clientConfig(); // points at the sandbox, with its fresh secrets
//
// Every start makes new client passwords, a new `state` text and a new self-signed
// certificate for the log server; `clientConfig()` carries them (and the certificate as
// the log server's trusted certificate).
class Sandbox : public QObject
{
    Q_OBJECT
public:
    explicit Sandbox(QObject *parent = nullptr);
    ~Sandbox() override;

    // Starts the three servers on `options.address` (loopback only). Ports 0 are chosen
    // free. Returns false, with `errorString()`, when a port is taken or TLS cannot be set up.
    bool start(const SandboxOptions &options = {});
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    // With `certificateOnWorker` or `certificateLater`: waits for the log server's
    // certificate if it is still being made (makes it here if nobody began it), puts it in
    // place and returns it as PEM (also in clientConfig() from then on); empty, with
    // errorString(), when it could not be made. Runs by itself on this thread's event loop
    // once a worker is done. Otherwise it just returns the PEM.
    QByteArray finishTls();
    // With `certificateLater`: starts making the certificate on a worker. tlsFinished() is
    // emitted when it is in place, or at once if it already is.
    void beginTls();

    // The client configuration that matches this sandbox (servers, secrets, state,
    // trusted log certificate, and loopback pages for the other addresses).
    Config clientConfig() const;
    QUrl apiBaseUrl() const;
    QUrl authBaseUrl() const;
    QUrl logBaseUrl() const;
    QSslCertificate logCertificate() const;

    // The demo account (zero without demo data).
    QString demoPhone() const;
    quint64 demoAccountId() const;
    // Numbers of the demo chips: the main band (with limits), a second one, the blocked one.
    QStringList demoCardIds() const;

    // Every code "sent by SMS", oldest first; and the newest one sent to `phone` (empty if none).
    QList<SmsCode> smsCodes() const;
    QString lastSmsCode(const QString &phone) const;

    // The chips of the account with this phone, with their limits (none for an unknown phone).
    QList<CardRecord> cardsOf(const QString &phone) const;

    // A session for the account of `phone` as the token endpoint issues it after the login
    // form, for tests and demos that start signed in; none for an unknown phone.
    struct UserTokens {
        QString access;
        QString refresh;
    };
    std::optional<UserTokens> signInDirectly(const QString &phone);

    // Usage events the log server accepted into the index of `day` (with its "timestamp").
    QList<QJsonObject> loggedEvents(const QDate &day) const;

    // Makes every access token unknown (the next call answers errorType 401); with
    // `refreshTokensToo` renewal fails as well.
    void expireAllTokens(bool refreshTokensToo = false);
    void addFault(const SandboxFault &fault);
    void clearFaults();

    // A purchase at a terminal: debits the chip (limits and balance apply) and records the
    // operation. Returns the refusal, or none when done.
    std::optional<ApiError> simulatePurchase(const QString &cardId, double roubles,
                                             const QString &description = QStringLiteral("Покупка"));

signals:
    void smsSent(const SmsCode &sms);
    void eventLogged(const QDate &day, const QJsonObject &event);
    // The log server's TLS set-up is done: its certificate as PEM, empty when it could not
    // be made (errorString() says why).
    void tlsFinished(const QByteArray &pem);

private:
    void makeCertificate(bool onWorker);

    std::unique_ptr<SandboxParts> m_parts;
    QString m_error;
};
