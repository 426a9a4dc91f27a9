#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>
#include <optional>

// How values look on the wire: timestamps the client parses as
// "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ", days as "yyyy-MM-dd", money as roubles.
namespace WireFormat {

// 2019-03-01T10:05:00.000+03:00, in `zone`; the offset is always numeric. Some records
// of the real backend come without the milliseconds: 2019-03-01T10:05:00+03:00.
QString timestamp(const QDateTime &instant, const QTimeZone &zone, bool milliseconds = true);
// The same text for an instant whose zone offset (seconds east of UTC) is already known:
// plain arithmetic, no zone look-up. Appended to `out` without quotes.
void appendTimestamp(QByteArray &out, qint64 msecsSinceEpoch, int offsetFromUtc, bool milliseconds = true);
// Strict "yyyy-MM-dd".
std::optional<QDate> parseDay(const QString &text);
QString day(const QDate &date);

// Amounts are kept in kopecks so that sums stay exact.
QJsonValue roubles(qint64 kopecks);
qint64 kopecksFromRoubles(double roubles);
// "1 234,50 ₽" for messages.
QString roublesText(qint64 kopecks);

// Random text from the system generator, URL-safe (letters and digits).
QString randomToken(int length);
// Decimal text of a random number with exactly `digits` digits (no leading zero).
QString randomDigits(int digits);
QString newUuid();

} // namespace WireFormat
