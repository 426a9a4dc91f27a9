#pragma once

#include <QString>

class BackendState;

// The demo account: three chips (one blocked, one with a product name meant for people),
// a month of operations, limits on one chip, two saved cards, an active and an inactive
// top-up rule, and payment templates, one of them to the account's own phone.
// Returns the account's id.
quint64 seedDemoData(BackendState &state, const QString &phone);
