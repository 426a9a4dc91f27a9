#include "ColorFromHex.h"

#include <algorithm>

std::optional<QColor> colorFromHex(const QString &text)
{
    QString hex = text.trimmed();
    hex.remove(QLatin1Char('#'));
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Every character must be a digit: "12345G" is no colour, not 0x012345 read up to the G.
    const bool allHex = std::all_of(hex.cbegin(), hex.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!allHex)
        return std::nullopt;
    const uint value = hex.toUInt(nullptr, 16);
    if (hex.size() == 6)
        return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    return QColor::fromRgb((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}
