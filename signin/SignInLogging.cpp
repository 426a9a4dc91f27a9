/*
 * Defines the sign-in log category, showing info messages and above by default.
 */
#include "SignInLogging.h"

Q_LOGGING_CATEGORY(lcSignin, "murvo.signin", QtInfoMsg)
