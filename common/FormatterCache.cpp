/*
 * Keeps ICU number and date formatters in a child object of the context and rebuilds them when the
 * context's locale or time zone changes. amountFormatter checks the locale on each call and clears
 * every cached number formatter on a change. dateFormat and timeZone go through followTimeZone,
 * which drops every cached date format when the zone changes. Pointers and references handed out
 * stay valid only until such a change.
 */
#include "FormatterCache.h"

#include "AppContext.h"

#include <unicode/simpletz.h>
#include <unicode/timezone.h>

namespace {

std::unique_ptr<icu::TimeZone> icuTimeZone(const QTimeZone &zone, const QDateTime &now)
{
    const QByteArray id = zone.id();
    std::unique_ptr<icu::TimeZone> named(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(id.constData(), int32_t(id.size())))));
    // ICU answers an unknown id with its unknown zone rather than null, hence the comparison.
    if (named && *named != icu::TimeZone::getUnknown())
        return named;
    // Qt names fixed offsets "UTC+03:00", which ICU does not know; such a zone (or one
    // missing from ICU's data) is taken at its offset of today.
    return std::make_unique<icu::SimpleTimeZone>(zone.offsetFromUtc(now) * 1000,
                                                 icu::UnicodeString::fromUTF8(id.constData()));
}

} // namespace

FormatterCache::FormatterCache(AppContext &context) : QObject(&context), m_context(context) {}

FormatterCache &FormatterCache::of(AppContext &context)
{
    // Only direct children are searched; a new cache is parented to the context, which then owns
    // it, so later calls find the same one.
    if (auto *cache = context.findChild<FormatterCache *>(QString(), Qt::FindDirectChildrenOnly))
        return *cache;
    return *new FormatterCache(context);
}

const icu::number::LocalizedNumberFormatter *FormatterCache::amountFormatter(int fractionDigits)
{
    // ICU's own bounds for fraction digits.
    if (fractionDigits < 0 || fractionDigits > 999)
        return nullptr;
    const QLocale locale = m_context.locale();
    if (locale != m_locale) {
        m_amounts.clear();
        m_locale = locale;
    }
    auto it = m_amounts.find(fractionDigits);
    if (it == m_amounts.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
        if (U_FAILURE(status))
            return nullptr;
        auto formatter = icu::number::NumberFormatter::withLocale(icuLocale)
                             .grouping(UNUM_GROUPING_OFF)
                             .precision(icu::number::Precision::fixedFraction(fractionDigits))
                             .roundingMode(UNUM_ROUND_HALFEVEN);
        // A failed build returns before this point, so nothing is cached and the next call tries
        // again.
        it = m_amounts.emplace(fractionDigits, std::move(formatter)).first;
    }
    return &it->second;
}

void FormatterCache::followTimeZone()
{
    const QTimeZone zone = m_context.timeZone();
    if (m_icuZone && zone == m_zone)
        return;
    m_dates.clear();
    m_zone = zone;
    m_icuZone = icuTimeZone(zone, m_context.now());
}

const icu::TimeZone &FormatterCache::timeZone()
{
    followTimeZone();
    return *m_icuZone;
}

icu::SimpleDateFormat *FormatterCache::dateFormat(std::u16string_view pattern)
{
    followTimeZone();
    // The transparent comparator lets the view be looked up without building a string; a key
    // string is made only on insert.
    auto it = m_dates.find(pattern);
    if (it == m_dates.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString(pattern.data(), int32_t(pattern.size())), icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status))
            return nullptr;
        format->setLenient(false);
        format->setTimeZone(*m_icuZone);
        it = m_dates.emplace(std::u16string(pattern), std::move(format)).first;
    }
    return it->second.get();
}
