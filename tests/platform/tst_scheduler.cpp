/*
 * Tests VirtualScheduler, a clock that moves only through advance(). singleShot queues a task with
 * a delay and an optional receiver. advance runs the due tasks in due-time order, with now() set
 * to each task's own due time, and ties run in the order they were queued. A task queued during an
 * advance still runs in that advance if it falls due inside the window. cancel() and a deleted
 * receiver drop their tasks, and runDue runs what is already due without moving the clock.
 */
#include "VirtualScheduler.h"

#include <QTest>

using namespace std::chrono_literals;

class TestScheduler : public QObject {
    Q_OBJECT
private slots:
    void runsDueTasksInOrderWithTheirOwnNow();
    void cancelAndDestroyedReceivers();
};

void TestScheduler::runsDueTasksInOrderWithTheirOwnNow()
{
    VirtualScheduler s;
    const QDateTime start = s.now();
    QStringList log;
    auto note = [&](const char *name) {
        // The log records now() at run time, so each entry shows the task's own due time rather
        // than the end of the advance.
        return [&, name] { log << QString("%1@%2").arg(name).arg(start.msecsTo(s.now())); };
    };
    s.singleShot(300ms, nullptr, note("b"));
    s.singleShot(100ms, nullptr, note("a"));
    s.singleShot(300ms, nullptr, note("c")); // same due time as b: after it
    s.singleShot(100ms, nullptr, [&] {
        // Scheduled while running: due inside the window, so it runs in this advance too.
        s.singleShot(150ms, nullptr, note("nested"));
    });
    s.singleShot(1000ms, nullptr, note("late"));

    s.advance(299ms);
    QCOMPARE(log, (QStringList{"a@100", "nested@250"}));
    s.advance(1ms);
    QCOMPARE(log, (QStringList{"a@100", "nested@250", "b@300", "c@300"}));
    QCOMPARE(start.msecsTo(s.now()), 300);
    s.advance(2s);
    QCOMPARE(log.last(), QString("late@1000"));
    // After the tasks, the clock stands at the end of the window, 300 + 2000 = 2300, not at the
    // last task's 1000.
    QCOMPARE(start.msecsTo(s.now()), 2300);
    QCOMPARE(s.pendingCount(), 0);
}

void TestScheduler::cancelAndDestroyedReceivers()
{
    VirtualScheduler s;
    int runs = 0;
    const auto id = s.singleShot(10ms, nullptr, [&] { ++runs; });
    auto *receiver = new QObject;
    s.singleShot(10ms, receiver, [&] { ++runs; });
    s.singleShot(0ms, nullptr, [&] { runs += 10; });
    s.cancel(id);
    delete receiver;
    // Only the 0 ms task runs, adding 10; the cancelled task and the one whose receiver was
    // deleted never run, even a second later.
    s.runDue();
    QCOMPARE(runs, 10);
    s.advance(1s);
    QCOMPARE(runs, 10);
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
