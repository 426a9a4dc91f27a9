#pragma once

#include "ApiRouteTable.h"

class BackendState;

// Payment templates, wallets, fee quotes and payments in two steps.
class PaymentEndpoints
{
public:
    explicit PaymentEndpoints(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

    // The fee for `amount` kopecks: 2 %, at least 12.50 roubles.
    static qint64 feeFor(qint64 amount);

private:
    SandboxReply templates(const ApiCall &call);
    SandboxReply wallets(const ApiCall &call);
    SandboxReply fee(const ApiCall &call);
    SandboxReply startPayment(const ApiCall &call);
    SandboxReply finishPayment(const ApiCall &call);

    BackendState &m_state;
};
