#pragma once

#include "ApiRouteTable.h"

class BackendState;

// Accounts by phone, SMS confirmation codes, registration and account details.
class AccountEndpoints
{
public:
    explicit AccountEndpoints(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply findByPhone(const ApiCall &call);
    SandboxReply sendCode(const ApiCall &call);
    SandboxReply registerAccount(const ApiCall &call);
    SandboxReply details(const ApiCall &call);

    BackendState &m_state;
};
