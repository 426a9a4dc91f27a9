#pragma once

#include "Scheduler.h"

#include <QHash>

class QTimer;

// The real clock and QTimer-driven tasks of the running app.
class QtScheduler final : public Scheduler {
    Q_OBJECT
public:
    using Scheduler::Scheduler;

    QDateTime now() const override;
    TaskId singleShot(std::chrono::milliseconds delay, QObject *receiver,
                      std::function<void()> task) override;
    void cancel(TaskId id) override;

private:
    QHash<TaskId, QTimer *> m_timers;
    TaskId m_nextId = 1;
};
