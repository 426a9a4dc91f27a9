/*
 * Starts work on Qt's global thread pool, then posts its continuation to the application object's
 * thread, counting each job from start until that post runs.
 */
#include "WorkRunner.h"

#include <QCoreApplication>
#include <QThreadPool>

void ThreadPoolWorkRunner::run(QObject *receiver, Work work)
{
    QPointer<QObject> alive(receiver);
    ++*m_pending;
    // The lambdas hold their own share of the counter, so it stays valid even after the runner is
    // gone.
    QThreadPool::globalInstance()->start([alive, pending = m_pending, work = std::move(work)] {
        Continuation next = work();
        // Back on the main thread; nothing happens if the receiver went meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, pending, next = std::move(next)] {
                // The count goes down even when the receiver is gone and the continuation is
                // dropped.
                --*pending;
                if (alive && next)
                    next();
            },
            Qt::QueuedConnection);
    });
}
