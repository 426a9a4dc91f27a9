/*
 * Builds the parameter set of one usage event and the log path it is filed under. record draws on
 * the context for device data, config, clock and time zone, and on the settings store for a
 * per-action counter. Each call to record both reads and writes the store.
 */
#include "UsageEvent.h"

#include "AppContext.h"
#include "SettingsKeys.h"

#include <QUuid>

namespace {
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Returns the action's current count and stores the next one; an action never seen counts 1.
// Example: the first call for an action stores 2 and returns 1, and the next stores 3 and returns
// 2.
qint64 takeCount(SettingsStore &store, const QString &action)
{
    IntegerDictionary counts = store.integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary());
    const qint64 count = counts.value(action, 1);
    counts.insert(action, count + 1);
    store.setIntegerDictionary(Keys::ActionCounts, counts);
    return count;
}
} // namespace

namespace UsageEvent {

Parameters record(AppContext &context, const QString &action, const QString &query)
{
    const qint64 count = takeCount(context.store(), action);
    const DeviceInfo &device = context.device();
    const QDateTime now = context.now();
    // Without a recorded creation time of the app data, the install time falls back to the event
    // time.
    const QDateTime installed = device.appDataCreated ? device.appDataCreated->toTimeZone(context.timeZone()) : now;
    return {
        {QStringLiteral("action"), action},
        {QStringLiteral("quary"), query},
        {QStringLiteral("manufacturer"), device.manufacturer},
        {QStringLiteral("appVersion"), device.appVersion},
        {QStringLiteral("packagename"), context.config().packageName},
        {QStringLiteral("model"), device.model},
        {QStringLiteral("osversion"), device.osVersion},
        {QStringLiteral("screenwidth"), double(device.screenSize.width())},
        {QStringLiteral("screenheight"), double(device.screenSize.height())},
        {QStringLiteral("tag"), QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()},
        {QStringLiteral("firstInstallTime"), installed.toString(timeFormat)},
        {QStringLiteral("actiontime"), now.toString(timeFormat)},
        {QStringLiteral("androidID"), getAppID(context.store())},
        {QStringLiteral("count"), count},
    };
}

QString logPath(const AppContext &context)
{
    return QStringLiteral("/logs-__DATA__/log/").replace(QStringLiteral("__DATA__"),
                                                         context.now().date().toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace UsageEvent
