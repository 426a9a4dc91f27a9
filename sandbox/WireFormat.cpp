/*
 * Formats values for the sandbox's wire: timestamps with a numeric UTC offset, plain days, kopeck
 * amounts as roubles, and random tokens, digits and UUIDs. timestamp converts through a QTimeZone.
 * appendTimestamp does the same by arithmetic on an epoch offset and writes bytes straight into a
 * buffer. The functions keep no state and don't depend on each other.
 */
#include "WireFormat.h"

#include "JsonText.h"
#include "TextShape.h"

#include <QRandomGenerator>
#include <QUuid>
#include <cmath>

namespace WireFormat {

QString timestamp(const QDateTime &instant, const QTimeZone &zone, bool milliseconds)
{
    const QDateTime local = instant.toTimeZone(zone);
    const int offset = local.offsetFromUtc();
    // The offset is in seconds east of UTC and only whole hours and minutes are printed, so -12600
    // prints as -03:30.
    const int abs = std::abs(offset);
    return local.toString(milliseconds ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
        + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1:%2").arg(abs / 3600, 2, 10, QLatin1Char('0')).arg(abs % 3600 / 60, 2, 10, QLatin1Char('0'));
}

void appendTimestamp(QByteArray &out, qint64 msecsSinceEpoch, int offsetFromUtc, bool milliseconds)
{
    constexpr qint64 msecsPerDay = 24 * 3600 * 1000;
    constexpr qint64 julianDayOfEpoch = 2440588; // 1970-01-01
    // Division truncates toward zero, so before the local epoch the day is pulled back one and the
    // remainder made positive: -1 ms at offset 0 gives days -1 and 86399999 ms, printed as
    // 1969-12-31T23:59:59.999.
    const qint64 local = msecsSinceEpoch + qint64(offsetFromUtc) * 1000;
    qint64 days = local / msecsPerDay;
    qint64 msecsOfDay = local % msecsPerDay;
    if (msecsOfDay < 0) {
        --days;
        msecsOfDay += msecsPerDay;
    }
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    QDate::fromJulianDay(days + julianDayOfEpoch).getDate(&year, &month, &dayOfMonth);
    const int secs = int(msecsOfDay / 1000);
    const int abs = std::abs(offsetFromUtc);
    char text[64];
    // Each writePadded call gets its field's width and returns where the next character goes, so c
    // - text is the length appended at the end.
    char *c = JsonText::writePadded(text, year, 4);
    *c++ = '-';
    c = JsonText::writePadded(c, month, 2);
    *c++ = '-';
    c = JsonText::writePadded(c, dayOfMonth, 2);
    *c++ = 'T';
    c = JsonText::writePadded(c, secs / 3600, 2);
    *c++ = ':';
    c = JsonText::writePadded(c, secs / 60 % 60, 2);
    *c++ = ':';
    c = JsonText::writePadded(c, secs % 60, 2);
    if (milliseconds) {
        *c++ = '.';
        c = JsonText::writePadded(c, msecsOfDay % 1000, 3);
    }
    *c++ = offsetFromUtc < 0 ? '-' : '+';
    c = JsonText::writePadded(c, abs / 3600, 2);
    *c++ = ':';
    c = JsonText::writePadded(c, abs % 3600 / 60, 2);
    out.append(text, c - text);
}

std::optional<QDate> parseDay(const QString &text)
{
    if (!TextShape::hasShape(text, u"9999-99-99"))
        return std::nullopt;
    // QDate::fromString gives an invalid date for a day that doesn't exist, such as 2019-02-30,
    // and that returns nullopt.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonValue roubles(qint64 kopecks)
{
    return double(kopecks) / 100.0;
}

qint64 kopecksFromRoubles(double roubles)
{
    // Rounds to the nearest kopeck with halves away from zero, so 12.34 roubles gives 1234.
    return std::llround(roubles * 100.0);
}

QString roublesText(qint64 kopecks)
{
    const qint64 abs = kopecks < 0 ? -kopecks : kopecks;
    QString whole = QString::number(abs / 100);
    // Groups are split with no-break spaces from the right, which keeps the earlier indices valid:
    // 123450 kopecks gives "1234", one insert at index 1, and "1 234,50 ₽".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QChar(0x00A0));
    return (kopecks < 0 ? QStringLiteral("-") : QString()) + whole
        + QStringLiteral(",%1 ₽").arg(abs % 100, 2, 10, QLatin1Char('0'));
}

QString randomToken(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
    return out;
}

QString randomDigits(int digits)
{
    // The first digit is drawn from 1 to 9, so a digits value of zero or less still yields one
    // digit.
    QString out = QString::number(QRandomGenerator::system()->bounded(1, 10));
    for (int i = 1; i < digits; ++i)
        out += QString::number(QRandomGenerator::system()->bounded(10));
    return out;
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace WireFormat
