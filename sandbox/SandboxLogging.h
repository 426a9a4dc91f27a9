#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSandbox)
// The "SMS" lines: the sandbox's only way to hand confirmation codes to a person.
Q_DECLARE_LOGGING_CATEGORY(lcSandboxSms)
