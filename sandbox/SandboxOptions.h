#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QTimeZone>
#include <functional>

// How a sandbox is started. Port 0 means a free port chosen by the system.
struct SandboxOptions {
    QHostAddress address = QHostAddress::LocalHost; // must be a loopback address
    quint16 apiPort = 0;
    quint16 authPort = 0;
    quint16 logPort = 0;

    int accessTokenLifetimeSecs = 3600;       // user tokens (authorization code, refresh)
    int clientTokenLifetimeSecs = 12 * 3600;  // client-credentials (sign-up) tokens
    bool rotateRefreshTokens = true;          // a refresh answers with a new refresh token

    bool demoData = true;                     // the demo account with chips, operations, ...
    QString demoPhone = QStringLiteral("9161234567"); // ten national digits

    // "Now" for tokens, codes, operations and "today"; defaults to the system clock.
    std::function<QDateTime()> clock;
    // Zone in which timestamps are written and days are counted; defaults to the system zone.
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // Make the log server's certificate on a worker thread instead of in start(): start()
    // returns without waiting for OpenSSL, the log server accepts connections once the
    // certificate is in place (see Sandbox::finishTls) and the client configuration has
    // its trusted certificate from then on.
    bool certificateOnWorker = false;
    // Like `certificateOnWorker`, but the worker begins only at Sandbox::beginTls(), so
    // that loading OpenSSL does not compete with whatever the caller does first.
    bool certificateLater = false;
};
