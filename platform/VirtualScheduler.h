#pragma once

#include "Scheduler.h"

#include <QPointer>
#include <map>

// A clock that only moves when told to. Advancing runs every task that falls due, in
// order of due time (ties in the order they were scheduled), with now() equal to each
// task's due time while it runs; tasks scheduled meanwhile run too if they fall due.
class VirtualScheduler final : public Scheduler {
    Q_OBJECT
public:
    explicit VirtualScheduler(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC),
                              QObject *parent = nullptr);

    QDateTime now() const override { return m_now; }
    TaskId singleShot(std::chrono::milliseconds delay, QObject *receiver,
                      std::function<void()> task) override;
    void cancel(TaskId id) override;

    void advance(std::chrono::milliseconds by);
    void advanceTo(const QDateTime &when);
    // Sets "now" without running anything (a jump of the wall clock).
    void setNow(const QDateTime &when) { m_now = when.toUTC(); }
    // Runs everything already due (zero-delay tasks).
    void runDue() { advance(std::chrono::milliseconds(0)); }
    int pendingCount() const { return int(m_tasks.size()); }

private:
    struct Task {
        TaskId id;
        QPointer<QObject> receiver;
        bool guarded;
        std::function<void()> run;
    };
    // Keyed by (due time in ms since epoch, id) so equal due times keep their order.
    std::map<std::pair<qint64, TaskId>, Task> m_tasks;
    QDateTime m_now;
    TaskId m_nextId = 1;
};
