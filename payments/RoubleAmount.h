#pragma once

#include <QString>
#include <optional>

// Amounts the user types are whole roubles, digits only.

// `text` as a decimal whole number; nothing when it is empty, holds anything but digits
// or does not fit in 64 bits.
std::optional<qint64> wholeRoubles(const QString &text);

// A sum that can move money: a whole number above zero.
std::optional<qint64> positiveRoubles(const QString &text);
