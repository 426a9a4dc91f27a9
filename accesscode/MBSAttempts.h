#pragma once

#include "SettingsKeys.h"

// The stored keys of the attempt limiter.
namespace MBSAttempts {
inline const NSUserDefaults::Key &quantity = Keys::quantity;
inline const NSUserDefaults::Key &minutes = Keys::minutes;
} // namespace MBSAttempts

// The two lockout states by name; the logic reads the stored keys themselves.
enum class MBSAttemptsState { block, unblock };
