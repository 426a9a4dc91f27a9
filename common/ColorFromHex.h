#pragma once

#include <QColor>
#include <QString>
#include <optional>

// "#RRGGBB" or "#RRGGBBAA" (surrounding blanks and line ends and every "#" ignored) as a
// colour; nothing for any other length or for a character that is not a hex digit.
std::optional<QColor> colorFromHex(const QString &text);
