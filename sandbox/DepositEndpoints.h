#pragma once

#include "ApiRouteTable.h"

#include <QUrl>

class BackendState;

// Saved bank cards and top-ups: by a new card on the payment page, or by a saved card
// in two steps.
class DepositEndpoints
{
public:
    DepositEndpoints(BackendState &state, const QUrl &paymentPageUrl) : m_state(state), m_paymentPage(paymentPageUrl) {}
    void addRoutes(ApiRouteTable &routes);

private:
    SandboxReply savedCards(const ApiCall &call);
    SandboxReply deleteSavedCard(const ApiCall &call);
    SandboxReply newCardDeposit(const ApiCall &call);
    SandboxReply startDeposit(const ApiCall &call);
    SandboxReply finishDeposit(const ApiCall &call);

    BackendState &m_state;
    QUrl m_paymentPage;
};
