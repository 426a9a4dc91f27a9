/*
 * Defines the three categories; each shows info and above unless a logging rule enables debug.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcStore, "murvo.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "murvo.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevice, "murvo.device", QtInfoMsg)
