/*
 * Declares the automatic top-up endpoints; addRoutes registers them on a route table, and they
 * edit a BackendState held by reference.
 */
#pragma once

#include "ApiRouteTable.h"

class BackendState;

// Automatic top-up rules of a chip.
class AutoDepositEndpoints
{
public:
    explicit AutoDepositEndpoints(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply list(const ApiCall &call);
    SandboxReply add(const ApiCall &call);
    SandboxReply edit(const ApiCall &call);
    SandboxReply remove(const ApiCall &call);

    BackendState &m_state;
};
