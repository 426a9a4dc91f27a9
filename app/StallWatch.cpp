/*
 * Times how late the event loop runs by ticking a 2 ms precise timer and keeping the largest
 * lateness.
 */
#include "StallWatch.h"

StallWatch::StallWatch(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &StallWatch::tick);
}

void StallWatch::restart()
{
    m_longestNs = 0;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void StallWatch::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Ticks 12 ms apart give 12 − 2 = 10 ms of stall.
    m_longestNs = qMax(m_longestNs, now - m_lastNs - qint64(intervalMs) * 1000000);
    m_lastNs = now;
}
