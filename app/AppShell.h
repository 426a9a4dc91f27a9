#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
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
    // The main button of the screen the user sees, as Enter would press it; false when it
    // has none or the button cannot take a tap now.
    Q_INVOKABLE bool pressDefaultButton();
    // Enter and Return that no focused item took press the default button of `window`.
    Q_INVOKABLE void watchKeys(QQuickWindow *window);

    // Called by the window after every frame it shows.
    Q_INVOKABLE void frameShown();

    // Prints the start-up figures once the routed screen has been drawn, then quits.
    void enableStartupReport(const ProcessClock &clock);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_context;
    bool m_report = false;
    const ProcessClock *m_processClock = nullptr;
    qint64 m_welcomeFrame = -1;
};
