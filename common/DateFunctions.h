#pragma once

#include <QDateTime>
#include <QString>

class AppContext;

// Days and months as the device sees them: the Gregorian calendar in the context's time
// zone. Day texts are "yyyy-MM-dd" with ASCII digits whatever the device locale, since
// the backend reads them.

// The device-zone day of `instant` as "yyyy-MM-dd".
QString dayString(const AppContext &context, const QDateTime &instant);
// Today plus `days` calendar days as "yyyy-MM-dd".
QString dateString(const AppContext &context, int days);
// The first instant of the month of `date` (day 1, 00:00:00).
QDateTime startOfMonth(const AppContext &context, const QDateTime &date);
// The last second of the month of `date`: the next month's start minus one second.
QDateTime endOfMonth(const AppContext &context, const QDateTime &date);
