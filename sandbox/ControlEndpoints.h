#pragma once

#include "ApiRouteTable.h"

class BackendState;
class FaultSwitches;
class LogServer;
class TokenStore;

// Test and demo controls under /sandbox/ (issued SMS codes, received events, an account's
// chips with their limits, token expiry, faults, a purchase on a chip) and the plain pages the configuration points at.
class ControlEndpoints
{
public:
    ControlEndpoints(BackendState &state, TokenStore &tokens, FaultSwitches &faults, LogServer &log)
        : m_state(state), m_tokens(tokens), m_faults(faults), m_log(log)
    {
    }
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply sms(const ApiCall &call);
    SandboxReply events(const ApiCall &call);
    SandboxReply cards(const ApiCall &call);
    SandboxReply expireTokens(const ApiCall &call);
    SandboxReply listFaults(const ApiCall &call);
    SandboxReply addFault(const ApiCall &call);
    SandboxReply clearFaults(const ApiCall &call);
    SandboxReply purchase(const ApiCall &call);
    SandboxReply infoPage(const ApiCall &call);

    BackendState &m_state;
    TokenStore &m_tokens;
    FaultSwitches &m_faults;
    LogServer &m_log;
};
