#pragma once

#include "SettingsKeys.h"

// Where the access code lives in the settings store.
namespace MBSUserAuthetication {
inline const NSUserDefaults::Key &done = Keys::done;
} // namespace MBSUserAuthetication
