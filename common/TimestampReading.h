#pragma once

#include <QStringView>
#include <optional>

#include <unicode/timezone.h>

// The backend writes its timestamps in one shape, "2019-03-01T10:05:00.000+03:00" (or
// without the milliseconds, or with "Z"). ICU's general parser and printer take some
// microseconds per text, which a history of 999 rows feels, so texts of exactly that
// shape are read and printed here directly. Everything these functions decline goes to
// ICU, and for what they accept they give what ICU gives (tested against ICU itself).

// The instant of a text in the exact shape "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ" (or without
// ".SSS"), in milliseconds since 1970 as ICU counts them; nothing for any other text or a
// year outside 1900-9999.
std::optional<UDate> readBackendTimestamp(QStringView text, bool withMilliseconds);

struct LocalMinute {
    int year;
    int month;
    int day;
    int hour;
    int minute;
};

// The wall-clock minute of `instant` in `zone`; nothing outside the years 1900-9999.
std::optional<LocalMinute> localMinute(UDate instant, const icu::TimeZone &zone);
