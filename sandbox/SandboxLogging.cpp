/*
 * Defines the sandbox's logging categories; the general one starts at info level.
 */
#include "SandboxLogging.h"

Q_LOGGING_CATEGORY(lcSandbox, "murvo.sandbox", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSandboxSms, "murvo.sandbox.sms")
