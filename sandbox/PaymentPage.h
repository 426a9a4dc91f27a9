#pragma once

#include "ApiRouteTable.h"

class BackendState;

// The payment operator's card page that a new-card top-up sends the user to: a card
// form that, once submitted, credits the chip and saves the card when asked to.
class PaymentPage
{
public:
    explicit PaymentPage(BackendState &state) : m_state(state) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply form(const ApiCall &call);
    SandboxReply pay(const ApiCall &call);
    SandboxReply formPage(const PendingDeposit &deposit, const QString &error);

    BackendState &m_state;
};
