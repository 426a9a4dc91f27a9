#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "Window.h"

class AppContext;
class ProcessClock;

// What the QML front end reads from the app: the window's screen tree and where each
// screen's view lives.
class AppShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(Window *window READ window NOTIFY windowChanged)
    Q_PROPERTY(QObject *toastManager READ toastManager CONSTANT)
public:
    explicit AppShell(AppContext &context, QObject *parent = nullptr);

    Window *window() const;
    QObject *toastManager() const;

    // The back button of the screen on top, as Esc or a mouse's back button would press it.
    Q_INVOKABLE bool goBack();

    // Called by the window after every frame it shows.
    Q_INVOKABLE void frameShown();

    // Prints the start-up figures once the routed screen has been drawn, then quits.
    void enableStartupReport(const ProcessClock &clock);

signals:
    void windowChanged();

private:
    AppContext &m_context;
    bool m_report = false;
    const ProcessClock *m_processClock = nullptr;
    qint64 m_welcomeFrame = -1;
};
