/*
 * Defines the shell's logging category; debug messages in it are off unless enabled, and info and
 * above are logged.
 */
#include "ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "murvo.shell", QtInfoMsg)
