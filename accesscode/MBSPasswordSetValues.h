#pragma once

#include "SettingsKeys.h"

// Stored switches of the access-code component.
namespace MBSPasswordSetValues {
inline const NSUserDefaults::Key &isBiometricsActivate = Keys::isBiometricsActivate;
} // namespace MBSPasswordSetValues
