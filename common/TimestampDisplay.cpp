#include "TimestampDisplay.h"

#include "FormatterCache.h"
#include "IcuText.h"
#include "TimestampReading.h"

#include <optional>

namespace {

constexpr std::u16string_view withMilliseconds = u"yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ";
constexpr std::u16string_view withSeconds = u"yyyy-MM-dd'T'HH:mm:ssZZZZZ";
constexpr std::u16string_view dateOnly = u"yyyy-MM-dd";

// How a reading is printed: by ICU's pattern, or directly for the usual years.
struct Printer {
    std::u16string_view pattern;
    QString (*direct)(const LocalMinute &);
};

const Printer dateTime{u"dd.MM.yyyy HH:mm", [](const LocalMinute &t) {
                           return QString::asprintf("%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                                                    t.minute);
                       }};
const Printer expiry{u"MM/yy", [](const LocalMinute &t) { return QString::asprintf("%02d/%02d", t.month, t.year % 100); }};

std::optional<UDate> parseWithIcu(FormatterCache &cache, std::u16string_view pattern, const QString &text)
{
    icu::SimpleDateFormat *format = cache.dateFormat(pattern);
    if (!format)
        return std::nullopt;
    const icu::UnicodeString source = icuView(text);
    icu::ParsePosition position(0);
    const UDate date = format->parse(source, position);
    // ICU stops where the pattern ends and calls that a success, so "2019-03-01T10:05"
    // would read as a date: only a text read to its end counts.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    return date;
}

std::optional<UDate> parseWithMilliseconds(FormatterCache &cache, const QString &text)
{
    if (const auto quick = readBackendTimestamp(text, true))
        return quick;
    return parseWithIcu(cache, withMilliseconds, text);
}

// The three patterns in their order. A text of the usual shape without milliseconds has
// a zone where the first pattern wants ".", so ICU's first pattern cannot read it and it
// may skip the queue.
std::optional<UDate> parseAny(FormatterCache &cache, const QString &text)
{
    if (const auto quick = readBackendTimestamp(text, true))
        return quick;
    if (const auto quick = readBackendTimestamp(text, false))
        return quick;
    for (const std::u16string_view pattern : {withMilliseconds, withSeconds, dateOnly}) {
        if (const auto date = parseWithIcu(cache, pattern, text))
            return date;
    }
    return std::nullopt;
}

QString convert(AppContext &context, const QString &text, const Printer &printer)
{
    FormatterCache &cache = FormatterCache::of(context);
    const auto date = parseAny(cache, text);
    if (!date)
        return text;
    if (const auto local = localMinute(*date, cache.timeZone()))
        return printer.direct(*local);
    const icu::SimpleDateFormat *format = cache.dateFormat(printer.pattern);
    if (!format)
        return text;
    icu::UnicodeString printed;
    format->format(*date, printed);
    return fromIcu(printed);
}

} // namespace

QString formatDateTime(AppContext &context, const QString &text)
{
    return convert(context, text, dateTime);
}

QString formatExpDate(AppContext &context, const QString &text)
{
    return convert(context, text, expiry);
}

int compareDates(AppContext &context, const QString &a, const QString &b)
{
    FormatterCache &cache = FormatterCache::of(context);
    const auto first = parseWithMilliseconds(cache, a);
    const auto second = parseWithMilliseconds(cache, b);
    if (!first || !second)
        return 0;
    return *first < *second ? -1 : *first > *second ? 1 : 0;
}
