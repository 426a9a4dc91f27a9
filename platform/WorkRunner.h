#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// Runs slow work (a key derivation) away from the main thread, then its continuation on
// the main thread, so the interface never waits for it. The continuation is dropped when
// `receiver` is gone by then.
class WorkRunner {
public:
    using Continuation = std::function<void()>;
    using Work = std::function<Continuation()>;

    virtual ~WorkRunner() = default;
    virtual void run(QObject *receiver, Work work) = 0;
    // Work started whose continuation has not run yet.
    virtual int pending() const { return 0; }
};

// The app's: a worker thread from Qt's pool, the continuation queued to the main thread.
class ThreadPoolWorkRunner final : public WorkRunner {
public:
    void run(QObject *receiver, Work work) override;
    int pending() const override { return *m_pending; }

private:
    // Counted on the main thread only: up when work starts, down when it comes back.
    std::shared_ptr<int> m_pending = std::make_shared<int>(0);
};

// For tests that need every step at once: the work and its continuation run inline.
class InlineWorkRunner final : public WorkRunner {
public:
    void run(QObject *receiver, Work work) override
    {
        QPointer<QObject> alive(receiver);
        Continuation next = work();
        if (alive && next)
            next();
    }
};
