#pragma once

#include "HttpProbe.h"
#include "Sandbox.h"

// A sandbox on free loopback ports with a fixed clock (15 May 2024, 15:00 Moscow time)
// that tests can move, and a plain HTTP client with its own cookie jar.
class SandboxFixture
{
public:
    explicit SandboxFixture(SandboxOptions options = {});

    Config config() const { return sandbox.clientConfig(); }
    QUrl api(const QString &pathAndQuery) const;
    QUrl auth(const QString &pathAndQuery) const;
    QUrl log(const QString &pathAndQuery) const;
    QString redirectAddress() const { return config().redirectAddress(); }
    QUrl authorizeUrl() const;

    // A client-credentials (sign-up) token; empty on failure.
    QString clientToken();
    // Asks for an SMS code and returns it as the sandbox "sent" it; empty on failure.
    QString requestSms(const QString &clientToken, const QString &phone, const QString &type,
                       const QString &requestId = QStringLiteral("req-1"));
    // The `_csrf` value of the login page reached through the authorization endpoint.
    QString loginCsrf();
    HttpResult postLogin(const QString &user, const QString &password, const QString &csrf);
    // The text between "code=" and "&state" of an address; empty when there is none.
    static QString codeIn(const QUrl &url);
    HttpResult exchangeCode(const QString &code);

    struct Tokens {
        QString access;
        QString refresh;
    };
    // The whole sign-in chain for an existing account; empty tokens on failure.
    Tokens signIn(const QString &phone);
    // Registers an account for `phone` and signs it in; returns its tokens and id.
    Tokens registerAndSignIn(const QString &phone, quint64 *accountId);

    QDateTime now;
    Sandbox sandbox;
    HttpProbe http;
    bool started = false;
};

QByteArray json(const QJsonObject &object);
