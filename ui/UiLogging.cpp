/*
 * Defines the UI log category, showing info and above by default.
 */
#include "UiLogging.h"

Q_LOGGING_CATEGORY(lcUi, "murvo.ui", QtInfoMsg)
