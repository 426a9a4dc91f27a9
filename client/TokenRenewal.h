#pragma once

#include <QObject>
#include <functional>

class AppContext;

// Gets a new token after the backend refused one: the user's access token with the stored
// refresh token, or a new sign-up token with the app's client credentials. Calls that are
// refused while a renewal of the same token is under way join it instead of starting
// their own: with rotating refresh tokens a second renewal would present a spent token
// and sign the user out.
class TokenRenewal : public QObject {
    Q_OBJECT
public:
    enum class Token { User, SignUp };

    // The one renewal service of this context for `token`.
    static TokenRenewal &of(AppContext &context, Token token = Token::User);

    // Runs `then` once the renewal (this one or the one already running) has ended, with
    // whatever it got already stored; `renewed` tells whether a new token came.
    void renew(std::function<void(bool renewed)> then);
    bool isRunning() const { return m_running; }

private:
    TokenRenewal(AppContext &context, Token token);
    void renewUserToken();
    void renewSignUpToken();
    void finish(bool renewed);

    AppContext &m_context;
    Token m_token;
    bool m_running = false;
    QList<std::function<void(bool)>> m_waiting;
};
