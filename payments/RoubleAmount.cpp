/*
 * Parses typed amounts by checking the digits first and then converting to 64 bits; the positive
 * form also refuses zero.
 */
#include "RoubleAmount.h"

std::optional<qint64> wholeRoubles(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Only overflow can fail here, for example twenty nines.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint64> positiveRoubles(const QString &text)
{
    const auto value = wholeRoubles(text);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}
