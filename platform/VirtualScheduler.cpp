/*
 * Runs scheduled callbacks against a simulated UTC clock. singleShot files each task in a map
 * ordered by due time and then id, cancel removes it by id, and advanceTo takes due tasks off the
 * front one at a time.
 */
#include "VirtualScheduler.h"

VirtualScheduler::VirtualScheduler(QDateTime start, QObject *parent)
    : Scheduler(parent), m_now(start.toUTC())
{
}

Scheduler::TaskId VirtualScheduler::singleShot(std::chrono::milliseconds delay, QObject *receiver,
                                               std::function<void()> task)
{
    const TaskId id = m_nextId++;
    // A negative delay is clamped to zero, so the task is due now. Two zero-delay tasks scheduled
    // at time t get the keys (t,1) and (t,2) and run in that order.
    const qint64 due = m_now.toMSecsSinceEpoch() + std::max<qint64>(0, delay.count());
    m_tasks.emplace(std::make_pair(due, id), Task{id, receiver, receiver != nullptr, std::move(task)});
    return id;
}

void VirtualScheduler::cancel(TaskId id)
{
    // The map is keyed by due time, not by id, so finding an id means a linear scan; an unknown or
    // already-run id changes nothing.
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
        if (it->second.id == id) {
            m_tasks.erase(it);
            return;
        }
    }
}

void VirtualScheduler::advance(std::chrono::milliseconds by)
{
    advanceTo(m_now.addMSecs(by.count()));
}

void VirtualScheduler::advanceTo(const QDateTime &when)
{
    const qint64 target = when.toMSecsSinceEpoch();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= target) {
        // Taking the node out before running it lets the task schedule or cancel others without
        // disturbing the loop, which rereads the map's front on each pass.
        auto node = m_tasks.extract(m_tasks.begin());
        m_now = QDateTime::fromMSecsSinceEpoch(node.key().first, Qt::UTC);
        Task &task = node.mapped();
        // A task tied to a receiver that has since been destroyed is dropped, but the clock still
        // moves to its due time.
        if (task.guarded && !task.receiver)
            continue;
        task.run();
    }
    if (target > m_now.toMSecsSinceEpoch())
        m_now = QDateTime::fromMSecsSinceEpoch(target, Qt::UTC);
}
