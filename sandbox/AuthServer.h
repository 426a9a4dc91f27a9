#pragma once

#include "SandboxReply.h"
#include "SandboxRequest.h"

#include "Config.h"

class BackendState;
class LoginSessions;
class TokenStore;

// The authorization server: login form with session cookie and anti-forgery token, the
// authorization endpoint of the code flow and the token endpoint (client credentials,
// authorization code, refresh token; client authentication by Basic or form fields).
class AuthServer
{
public:
    struct Settings {
        int accessTokenLifetimeSecs = 3600;
        int clientTokenLifetimeSecs = 43200;
        bool rotateRefreshTokens = true;
    };

    AuthServer(const Config &config, const Settings &settings, BackendState &state, TokenStore &tokens,
               LoginSessions &sessions);

    SandboxReply handle(const SandboxRequest &request);

private:
    SandboxReply authorize(const SandboxRequest &request);
    SandboxReply loginPage(const SandboxRequest &request);
    SandboxReply login(const SandboxRequest &request);
    SandboxReply token(const SandboxRequest &request);
    SandboxReply tokenAnswer(quint64 accountId, bool withRefresh, const QString &refreshToken);
    QString base() const;

    const Config m_config;
    const Settings m_settings;
    BackendState &m_state;
    TokenStore &m_tokens;
    LoginSessions &m_sessions;
};

// Compares secrets without an early exit on the first difference.
bool secretsEqual(const QString &a, const QString &b);
