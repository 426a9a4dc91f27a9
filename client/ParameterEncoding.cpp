/*
 * Turns request parameters into query text or a compact JSON object, and escapes text for URLs and
 * forms. Both query and json first pass each pair through check, which rejects unpaired UTF-16
 * surrogates and non-finite floats, and then return that error instead of partial output. Values
 * become bytes through plainText, whose numbers come from shortest, so query and JSON print
 * numbers the same way. Only json writes booleans as true and false and quotes text through
 * appendJsonString.
 */
#include "ParameterEncoding.h"

#include "URLRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Walks the UTF-16 code units: a high surrogate must be followed by a low one, which is then
// skipped, and a low surrogate met on its own fails. An empty string passes.
bool isValidUnicode(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// The fewest digits that read back as the same value, always in plain decimal form: a
// backend that binds amounts to decimal types may refuse or misread "1e+05".
template <typename F>
QByteArray shortest(F value)
{
    // Fixed notation of the largest double or the smallest subnormal needs a few hundred.
    char buffer[400];
    // Passing a format but no precision asks to_chars for the shortest text that reads back as the
    // same value, here in fixed notation; on failure an empty array comes back.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QByteArray();
    return QByteArray(buffer, result.ptr - buffer);
}

std::optional<ParameterEncodingError> check(const QString &key, const ParameterValue &value)
{
    if (!isValidUnicode(key))
        return ParameterEncodingError{QStringLiteral("a parameter name is not valid Unicode text")};
    if (const auto *text = std::get_if<QString>(&value); text && !isValidUnicode(*text))
        return ParameterEncodingError{QStringLiteral("the value of \"%1\" is not valid Unicode text").arg(key)};
    if (const auto *f = std::get_if<float>(&value); f && !std::isfinite(*f))
        return ParameterEncodingError{QStringLiteral("invalid number value for \"%1\"").arg(key)};
    if (const auto *d = std::get_if<double>(&value); d && !std::isfinite(*d))
        return ParameterEncodingError{QStringLiteral("invalid number value for \"%1\"").arg(key)};
    return std::nullopt;
}

QByteArray plainText(const ParameterValue &value)
{
    return std::visit(
        [](const auto &v) -> QByteArray {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v.toUtf8();
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
            else if constexpr (std::is_same_v<T, qint64>)
                return QByteArray::number(v);
            else
                return ParameterEncoding::numberText(v);
        },
        value);
}

void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

namespace ParameterEncoding {

QByteArray numberText(float value)
{
    return shortest(value);
}

QByteArray numberText(double value)
{
    return shortest(value);
}

QByteArray escapeStrict(const QString &text)
{
    return text.toUtf8().toPercentEncoding();
}

QByteArray escapeFormSeparators(const QString &encodedText)
{
    QByteArray out;
    for (const char c : encodedText.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // A newline, 0x0A, goes through number(10, 16) as "a", then becomes "A" and "0A", giving
        // %0A; & gives %26. The characters % and + are kept, so existing escapes still mean what
        // they did.
        if (byte > 0x20 && byte < 0x7f && c != '&' && c != '=' && c != '#')
            out += c;
        else
            out += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

std::variant<QByteArray, ParameterEncodingError> query(const Parameters &parameters)
{
    Parameters sorted = parameters;
    // Sorting a copy leaves the caller's list, and the building order json relies on, untouched.
    // Keys compare as UTF-16 code units, and std::sort puts duplicate keys in no set order.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray out;
    for (const auto &[key, value] : sorted) {
        // A failing pair ends the call with its error, and the text built so far is dropped.
        if (auto error = check(key, value))
            return *error;
        if (!out.isEmpty())
            out += '&';
        out += key.toUtf8().toPercentEncoding("/?");
        out += '=';
        out += plainText(value).toPercentEncoding("/?");
    }
    return out;
}

std::variant<QByteArray, ParameterEncodingError> json(const Parameters &parameters)
{
    QByteArray out = "{";
    for (const auto &[key, value] : parameters) {
        if (auto error = check(key, value))
            return *error;
        // More than the opening brace means a pair is already written and needs a comma; an empty
        // list yields {}.
        if (out.size() > 1)
            out += ',';
        appendJsonString(out, key);
        out += ':';
        // Booleans are handled here because plainText would write them as 1 and 0.
        if (const auto *text = std::get_if<QString>(&value))
            appendJsonString(out, *text);
        else if (const auto *flag = std::get_if<bool>(&value))
            out += *flag ? "true" : "false";
        else
            out += plainText(value);
    }
    out += '}';
    return out;
}

} // namespace ParameterEncoding
