/*
 * Defines the payments log category, where debug messages stay off unless enabled.
 */
#include "PaymentsLogging.h"

Q_LOGGING_CATEGORY(lcPayments, "murvo.payments", QtInfoMsg)
