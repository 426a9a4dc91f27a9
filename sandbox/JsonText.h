#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>

// Pieces of compact JSON written straight into a buffer, byte for byte as
// QJsonDocument::toJson(Compact) writes them, for answers too long to build as
// QJsonObjects first.
namespace JsonText {

// `text` as a quoted JSON string: UTF-8, with quotes, backslashes and control characters
// escaped, and unpaired surrogates as \uXXXX.
void appendString(QByteArray &out, QStringView text);
// A JSON number as QJsonValue keeps it: whole values as integers, others in their
// shortest exact form.
void appendNumber(QByteArray &out, const QJsonValue &number);
// Writes `value` in decimal at `to`, zero-padded to at least `width` digits, a minus sign
// before them; returns the end. Room for 21 characters, or `width` plus one, is needed.
char *writePadded(char *to, qint64 value, int width);

} // namespace JsonText
