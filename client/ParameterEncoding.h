#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

struct ParameterEncodingError;

using ParameterValue = std::variant<QString, qint64, float, double, bool>;
// A dictionary of request parameters; keys are unique, the order is the order of building.
using Parameters = QList<std::pair<QString, ParameterValue>>;

namespace ParameterEncoding {

// Query text: keys in ascending order, `key=value` joined by `&`, everything outside the
// unreserved characters, `?` and `/` percent-escaped, booleans as 1 and 0.
std::variant<QByteArray, ParameterEncodingError> query(const Parameters &parameters);

// A compact JSON object of the parameters; floats are written as their shortest
// round-trip decimal text, never in exponent form, so the server sees exactly the 32-bit
// value.
std::variant<QByteArray, ParameterEncodingError> json(const Parameters &parameters);

// Percent-escapes everything but the unreserved characters (form values, path segments).
QByteArray escapeStrict(const QString &text);

// A value that is already form-encoded, kept as it stands (its %XX sequences and "+"
// mean what they say): only what could add or cut form fields is escaped, that is "&",
// "=", "#", and every byte outside printable ASCII (the blank included).
QByteArray escapeFormSeparators(const QString &encodedText);

// Shortest plain decimal text (no exponent) that reads back as the same value.
QByteArray numberText(float value);
QByteArray numberText(double value);

} // namespace ParameterEncoding
