#pragma once

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>

// Every delay, timer and reading of "now" goes through this, so tests can run the clock
// by hand (see VirtualScheduler) instead of sleeping.
class Scheduler : public QObject {
    Q_OBJECT
public:
    using TaskId = quint64;

    using QObject::QObject;
    ~Scheduler() override = default;

    // The current instant (time zone UTC; callers convert with the context's zone).
    virtual QDateTime now() const = 0;

    // Runs `task` once on the main thread after `delay`. The task is dropped when
    // `receiver` is destroyed first, so a screen that goes away never gets a late call.
    virtual TaskId singleShot(std::chrono::milliseconds delay, QObject *receiver,
                              std::function<void()> task) = 0;

    // Forgets a task that has not run yet; unknown or finished ids are ignored.
    virtual void cancel(TaskId id) = 0;
};
