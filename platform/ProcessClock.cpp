#include "ProcessClock.h"

#include <QFile>
#include <QList>

#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds the process had run before now, from the kernel's records (clock ticks).
qint64 millisecondsSinceStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return 0;
    const double startSeconds = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    // The start is known to a clock tick only; "now" comes from the same boot-time clock
    // to the nanosecond rather than from /proc/uptime's hundredths, which would add a
    // second rounding.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowSeconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return qMax<qint64>(0, qint64((nowSeconds - startSeconds) * 1000));
}

} // namespace

ProcessClock::ProcessClock() : m_beforeMain(millisecondsSinceStart())
{
    m_sinceMain.start();
}

qint64 ProcessClock::peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
