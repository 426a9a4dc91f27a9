#pragma once

#include <QObject>
#include <functional>

class AppContext;

// Gets a new access token with the stored refresh token. Calls that are rejected while a
// renewal is under way join it instead of starting their own: with rotating refresh
// tokens a second renewal would present a spent token and sign the user out.
class TokenRenewal : public QObject {
    Q_OBJECT
public:
    // The one renewal service of this context.
    static TokenRenewal &of(AppContext &context);

    // Runs `then` once the renewal (this one or the one already running) has ended,
    // successful or not, with both new tokens already stored.
    void renew(std::function<void()> then);
    bool isRunning() const { return m_running; }

private:
    explicit TokenRenewal(AppContext &context);
    void finish();

    AppContext &m_context;
    bool m_running = false;
    QList<std::function<void()>> m_waiting;
};
