/*
 * Defines the murvo.settings logging category, enabled from info level up.
 */
#include "SettingsLogging.h"

Q_LOGGING_CATEGORY(lcSettings, "murvo.settings", QtInfoMsg)
