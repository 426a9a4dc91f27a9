/*
 * Derives day texts and month bounds in the context's time zone, each function first moving its
 * input instant into that zone.
 */
#include "DateFunctions.h"

#include "AppContext.h"

namespace {

QDate firstOfMonth(const AppContext &context, const QDateTime &date)
{
    const QDate day = date.toTimeZone(context.timeZone()).date();
    return QDate(day.year(), day.month(), 1);
}

} // namespace

QString dayString(const AppContext &context, const QDateTime &instant)
{
    return instant.toTimeZone(context.timeZone()).date().toString(Qt::ISODate);
}

QString dateString(const AppContext &context, int days)
{
    return dayString(context, context.now().addDays(days));
}

// startOfDay: where a zone skips midnight, the month starts at its first existing instant.
QDateTime startOfMonth(const AppContext &context, const QDateTime &date)
{
    return firstOfMonth(context, date).startOfDay(context.timeZone());
}

QDateTime endOfMonth(const AppContext &context, const QDateTime &date)
{
    // addMonths rolls December into January of the next year, so the last second of December is
    // found the same way as any other month's.
    return firstOfMonth(context, date).addMonths(1).startOfDay(context.timeZone()).addSecs(-1);
}
