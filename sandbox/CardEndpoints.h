/*
 * Declares the chip route handlers over a shared BackendState; addRoutes registers lambdas that
 * capture this, so an instance must outlive any use of those routes.
 */
#pragma once

#include "ApiRouteTable.h"

class BackendState;

// Chips, their blocking and their spending limits.
class CardEndpoints
{
public:
    explicit CardEndpoints(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply cards(const ApiCall &call);
    SandboxReply addCard(const ApiCall &call);
    SandboxReply block(const ApiCall &call);
    SandboxReply limits(const ApiCall &call);
    SandboxReply setLimit(const ApiCall &call);

    BackendState &m_state;
};
