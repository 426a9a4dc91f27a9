#pragma once

#include <QColor>

// The confirming buttons of the payment screens: system blue, fully rounded.
namespace PaymentColors {
inline const QColor systemBlue{0x00, 0x7A, 0xFF};
// The height the layouts give the main buttons, so "half the height" rounds them fully.
constexpr double buttonHeight = 48;
} // namespace PaymentColors
