#pragma once

#include "ApiRouteTable.h"

class BackendState;

// A chip's operations by date range, in pages.
class OperationEndpoints
{
public:
    explicit OperationEndpoints(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply operations(const ApiCall &call);

    BackendState &m_state;
};
