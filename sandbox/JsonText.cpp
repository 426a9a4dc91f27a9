/*
 * Writes JSON strings and numbers straight into a QByteArray. appendString grows the buffer to the
 * worst case, escapes or UTF-8-encodes each UTF-16 unit through the helpers, then trims the buffer
 * to what was written. appendNumber and writePadded handle numbers.
 */
#include "JsonText.h"

#include <QCborValue>
#include <QLocale>

namespace JsonText {

namespace {

char hexDigit(uint v)
{
    // Only the low four bits of v are used, so callers pass shifted values without masking them.
    return "0123456789abcdef"[v & 0xf];
}

char *writeUnicodeEscape(char *c, char16_t u)
{
    *c++ = '\\';
    *c++ = 'u';
    *c++ = hexDigit(u >> 12);
    *c++ = hexDigit(u >> 8);
    *c++ = hexDigit(u >> 4);
    *c++ = hexDigit(u);
    return c;
}

// Only called with code points at or above 0x80. For example, U+00E9 becomes 0xC3 0xA9, and a
// joined surrogate pair takes four bytes.
char *writeUtf8(char *c, char32_t u)
{
    if (u < 0x800) {
        *c++ = char(0xc0 | (u >> 6));
    } else if (u < 0x10000) {
        *c++ = char(0xe0 | (u >> 12));
        *c++ = char(0x80 | ((u >> 6) & 0x3f));
    } else {
        *c++ = char(0xf0 | (u >> 18));
        *c++ = char(0x80 | ((u >> 12) & 0x3f));
        *c++ = char(0x80 | ((u >> 6) & 0x3f));
    }
    *c++ = char(0x80 | (u & 0x3f));
    return c;
}

char *writeEscapedAscii(char *c, char16_t u)
{
    char escaped = 0;
    switch (u) {
    case '"': escaped = '"'; break;
    case '\\': escaped = '\\'; break;
    case '\b': escaped = 'b'; break;
    case '\f': escaped = 'f'; break;
    case '\n': escaped = 'n'; break;
    case '\r': escaped = 'r'; break;
    case '\t': escaped = 't'; break;
    default:
        if (u < 0x20)
            return writeUnicodeEscape(c, u);
        *c++ = char(u);
        return c;
    }
    *c++ = '\\';
    *c++ = escaped;
    return c;
}

} // namespace

void appendString(QByteArray &out, QStringView text)
{
    // At most six bytes per UTF-16 unit (\uXXXX), plus the quotes.
    const qsizetype start = out.size();
    out.resize(start + 6 * text.size() + 2);
    char *c = out.data() + start;
    *c++ = '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80)
            c = writeEscapedAscii(c, u);
        else if (!QChar::isSurrogate(u))
            c = writeUtf8(c, u);
        else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p))
            c = writeUtf8(c, QChar::surrogateToUcs4(u, *p++));
        else
            c = writeUnicodeEscape(c, u);
    }
    *c++ = '"';
    // Cuts the buffer back from the worst-case size to the bytes actually written.
    out.truncate(c - out.constData());
}

void appendNumber(QByteArray &out, const QJsonValue &number)
{
    // QJsonValue decides whether a double is kept as an integer; its CBOR form tells which.
    const QCborValue v = QCborValue::fromJsonValue(number);
    if (v.isInteger()) {
        // 24 bytes cover the longest qint64 with its sign.
        char digits[24];
        out.append(digits, writePadded(digits, v.toInteger(), 1) - digits);
    } else if (v.isDouble() && qIsFinite(v.toDouble())) {
        out += QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    } else {
        out += "null";
    }
}

char *writePadded(char *to, qint64 value, int width)
{
    char reversed[20];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 representable.
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        reversed[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *to++ = '-';
    // Width counts digits only: -42 with width 5 gives "-00042", and 7 with width 1 gives "7".
    for (int pad = n; pad < width; ++pad)
        *to++ = '0';
    while (n > 0)
        *to++ = reversed[--n];
    return to;
}

} // namespace JsonText
