#pragma once

#include "ParameterEncoding.h"

class AppContext;

namespace UsageEvent {

// The record of one usage event. Building it advances the action's running count, so
// it is built exactly once per event sent.
Parameters record(AppContext &context, const QString &action, const QString &query);

// "/logs-yyyy-MM-dd/log/" for the device's current local date.
QString logPath(const AppContext &context);

} // namespace UsageEvent
