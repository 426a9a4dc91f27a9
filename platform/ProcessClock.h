#pragma once

#include <QElapsedTimer>

// Time since the kernel started this process, so that start-up figures include the
// loader and the static initialisers that run before main(). Made first thing in main().
class ProcessClock {
public:
    ProcessClock();
    qint64 elapsedMs() const { return m_beforeMain + m_sinceMain.elapsed(); }
    // The most resident memory the process has had so far, in kilobytes (0 if unknown).
    static qint64 peakMemoryKb();

private:
    qint64 m_beforeMain = 0;
    QElapsedTimer m_sinceMain;
};
