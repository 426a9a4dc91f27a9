#pragma once

#include <QColor>

// The button colours of the sign-in screens: blue says "ready", gray says "not yet".
namespace SignInColors {
inline const QColor systemBlue{0x00, 0x7A, 0xFF};
inline const QColor lightGray{0xAA, 0xAA, 0xAA};
// The registration confirmation's way back.
inline const QColor backPink{0xFF, 0x3A, 0x79};
// The height the layouts give the main buttons, so "half the height" rounds them fully.
constexpr double buttonHeight = 48;
} // namespace SignInColors
