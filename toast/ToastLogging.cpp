/*
 * Defines the logging category that toast warnings are filtered by.
 */
#include "ToastLogging.h"

Q_LOGGING_CATEGORY(lcToast, "murvo.toast")
