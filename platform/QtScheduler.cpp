/*
 * Runs Scheduler tasks on QTimers owned by this scheduler and kept by id, so cancel can stop one
 * before it fires; a fired or cancelled timer leaves the table and is deleted later.
 */
#include "QtScheduler.h"

#include <QPointer>
#include <QTimer>

QDateTime QtScheduler::now() const
{
    return QDateTime::currentDateTimeUtc();
}

Scheduler::TaskId QtScheduler::singleShot(std::chrono::milliseconds delay, QObject *receiver,
                                          std::function<void()> task)
{
    const TaskId id = m_nextId++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QObject> guard(receiver);
    // A null receiver means no guard; otherwise the QPointer turns null once the receiver is
    // destroyed, and the task is skipped while the timer is still cleaned up.
    const bool guarded = receiver != nullptr;
    connect(timer, &QTimer::timeout, this, [this, id, timer, guard, guarded, task = std::move(task)] {
        m_timers.remove(id);
        timer->deleteLater();
        if (guarded && !guard)
            return;
        task();
    });
    m_timers.insert(id, timer);
    timer->start(delay);
    return id;
}

void QtScheduler::cancel(TaskId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}
