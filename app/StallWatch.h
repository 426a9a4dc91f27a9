#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the main thread's event loop was kept from running: a fine timer
// that notes the longest gap between its ticks beyond its own interval. Runs only while
// asked to (measurements through automation), so an idle app stays idle otherwise.
class StallWatch : public QObject {
    Q_OBJECT
public:
    explicit StallWatch(QObject *parent = nullptr);

    void restart();
    void stop() { m_timer.stop(); }
    bool isRunning() const { return m_timer.isActive(); }
    // The longest block since restart(), in milliseconds.
    double longestMs() const { return m_longestNs / 1e6; }

private:
    void tick();

    static constexpr int intervalMs = 2;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};
