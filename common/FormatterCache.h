#pragma once

#include <QLocale>
#include <QObject>
#include <QTimeZone>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

class AppContext;

// The ICU formatters of one context. Building one costs far more than using it, and the
// history formats a date and an amount on each of up to 999 rows, so they are built once
// and kept with the context. They follow the context's current locale and time zone: a
// change of either gives fresh ones.
class FormatterCache : public QObject {
    Q_OBJECT
public:
    // The cache of `context`, made on first use as its child.
    static FormatterCache &of(AppContext &context);

    // Plain decimal text (no grouping) in the device locale with exactly `fractionDigits`
    // digits, rounding half to even; null when ICU cannot give one.
    const icu::number::LocalizedNumberFormatter *amountFormatter(int fractionDigits);

    // A non-lenient date format of the fixed "en_US_POSIX" locale (Gregorian calendar) in
    // the device time zone; null when ICU cannot build it. Used on the main thread only:
    // ICU date formats are not safe to share between threads.
    icu::SimpleDateFormat *dateFormat(std::u16string_view pattern);

    // The device time zone as ICU sees it.
    const icu::TimeZone &timeZone();

private:
    explicit FormatterCache(AppContext &context);
    void followTimeZone();

    AppContext &m_context;
    QLocale m_locale;
    std::map<int, icu::number::LocalizedNumberFormatter> m_amounts;
    QTimeZone m_zone;
    std::unique_ptr<icu::TimeZone> m_icuZone;
    std::map<std::u16string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> m_dates;
};
