/*
 * Reads backend timestamps of one fixed shape into ICU millisecond instants, and turns instants
 * back into wall-clock minutes of a zone. Both directions use the proleptic Gregorian calendar
 * through std::chrono. Any text or instant outside the accepted shape or years yields nothing.
 */
#include "TimestampReading.h"

#include <chrono>
#include <cmath>

namespace {

namespace chr = std::chrono;

constexpr int firstYear = 1900; // well after ICU's switch from the Julian calendar
constexpr int lastYear = 9999;
constexpr qint64 msPerMinute = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * msPerMinute;

// The number written by the `count` ASCII digits at `at`, or -1.
int number(QStringView text, qsizetype at, int count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "Z", or "+HH:MM" / "-HH:MM" in ICU's range, as minutes east of UTC.
std::optional<int> offsetMinutes(QStringView zone)
{
    if (zone == u"Z")
        return 0;
    if (zone.size() != 6 || (zone[0] != u'+' && zone[0] != u'-') || zone[3] != u':')
        return std::nullopt;
    const int hours = number(zone, 1, 2);
    const int minutes = number(zone, 4, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    // Example: "+03:00" gives 180, "-05:30" gives -330.
    return (zone[0] == u'-' ? -1 : 1) * (hours * 60 + minutes);
}

bool isAt(QStringView text, qsizetype at, char16_t c)
{
    return text[at] == c;
}

} // namespace

std::optional<UDate> readBackendTimestamp(QStringView text, bool withMilliseconds)
{
    const qsizetype zoneAt = withMilliseconds ? 23 : 19;
    // The length check comes before any index, so every position read, up to the start of the
    // zone, lies inside the text.
    if (text.size() < zoneAt + 1 || !isAt(text, 4, u'-') || !isAt(text, 7, u'-') || !isAt(text, 10, u'T')
        || !isAt(text, 13, u':') || !isAt(text, 16, u':') || (withMilliseconds && !isAt(text, 19, u'.')))
        return std::nullopt;
    const int y = number(text, 0, 4), mo = number(text, 5, 2), d = number(text, 8, 2);
    const int h = number(text, 11, 2), mi = number(text, 14, 2), s = number(text, 17, 2);
    const int ms = withMilliseconds ? number(text, 20, 3) : 0;
    const auto offset = offsetMinutes(text.mid(zoneAt));
    // Months above 12 and days past the month's end are left to date.ok() below; a seconds value
    // of 60 is refused.
    if (y < firstYear || y > lastYear || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0
        || s > 59 || ms < 0 || !offset)
        return std::nullopt;
    const chr::year_month_day date{chr::year(y), chr::month(unsigned(mo)), chr::day(unsigned(d))};
    if (!date.ok())
        return std::nullopt;
    const qint64 days = chr::sys_days(date).time_since_epoch().count();
    const qint64 wall = days * msPerDay + ((h * 60 + mi) * 60 + s) * 1000 + ms;
    // Subtracting the offset turns local wall time into UTC: 10:05 at +03:00 becomes 07:05 UTC.
    return UDate(wall - *offset * msPerMinute);
}

std::optional<LocalMinute> localMinute(UDate instant, const icu::TimeZone &zone)
{
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // With local set to false the instant is taken as UTC, and raw plus dst is then added to reach
    // wall time.
    zone.getOffset(instant, false, raw, dst, status);
    if (U_FAILURE(status) || !std::isfinite(instant))
        return std::nullopt;
    const qint64 wall = qint64(std::floor(instant)) + raw + dst;
    // Floor division: a wall time of -1 ms lies on day -1, not day 0, so times before 1970 land on
    // the right day.
    const qint64 days = wall >= 0 ? wall / msPerDay : (wall - msPerDay + 1) / msPerDay;
    const chr::year_month_day date{chr::sys_days(chr::days(days))};
    const int y = int(date.year());
    if (y < firstYear || y > lastYear)
        return std::nullopt;
    // wall minus the day's start lies in [0, one day), so the minute runs from 0 to 1439.
    const qint64 minuteOfDay = (wall - days * msPerDay) / msPerMinute;
    return LocalMinute{y, int(unsigned(date.month())), int(unsigned(date.day())), int(minuteOfDay / 60),
                       int(minuteOfDay % 60)};
}
