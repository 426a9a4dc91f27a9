#pragma once

#include <QString>

class AppContext;

// Backend timestamps stay text until shown. They are read with the patterns
// "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ", "yyyy-MM-dd'T'HH:mm:ssZZZZZ" and "yyyy-MM-dd", tried
// in this order (fixed locale "en_US_POSIX", non-lenient, the whole text must match;
// a date alone is midnight in the device time zone), and printed in the device time zone.

// "dd.MM.yyyy HH:mm", or the text unchanged when no pattern reads it.
QString formatDateTime(AppContext &context, const QString &text);
// "MM/yy" (an expiry month), or the text unchanged when no pattern reads it.
QString formatExpDate(AppContext &context, const QString &text);
// -1 when `a` is earlier than `b`, 1 when later, 0 when equal or when either does not
// read with the millisecond pattern.
int compareDates(AppContext &context, const QString &a, const QString &b);
