#pragma once

#include <QStringView>

// Checks of a text's shape, written out by hand. The shapes are simple, and a regular
// expression costs a compilation, a JIT pass and the matcher's code in memory on first
// use, which for most of these is on the way to the first screen.
namespace TextShape {

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool isAsciiAlnum(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

template<typename Predicate>
bool allOf(QStringView text, Predicate accepts)
{
    for (const QChar c : text) {
        if (!accepts(c))
            return false;
    }
    return true;
}

// Only ASCII digits, from `min` to `max` of them.
inline bool isDigits(QStringView text, qsizetype min, qsizetype max)
{
    return text.size() >= min && text.size() <= max && allOf(text, isAsciiDigit);
}

// An optional sign, then from one to `maxDigits` ASCII digits.
inline bool isSignedDigits(QStringView text, qsizetype maxDigits)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.mid(1);
    return isDigits(text, 1, maxDigits);
}

// `text` follows `shape`, in which '9' stands for one ASCII digit and any other character
// for itself.
inline bool hasShape(QStringView text, QStringView shape)
{
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shape[i] == u'9' ? !isAsciiDigit(text[i]) : text[i] != shape[i])
            return false;
    }
    return true;
}

} // namespace TextShape
