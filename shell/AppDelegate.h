#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "ShellNavigator.h"
#include "Window.h"
#include <functional>

class AppContext;
class Window;

// Receives the application's life-cycle events and routes the whole window on them.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Absences up to this many whole seconds do not ask for the access code again.
    static constexpr qint64 lockGraceSeconds = 30;

    explicit AppDelegate(AppContext &context, QObject *parent = nullptr);
    ~AppDelegate() override;

    Window *window() const { return m_window; }
    QDateTime time() const { return m_time; }

    // An external authorization flow waiting for its return address; nothing here sets it.
    std::function<bool(const QUrl &)> currentAuthorizationFlow;

    bool didFinishLaunching();
    void willResignActive();
    void didBecomeActive();
    bool openURL(const QUrl &url);

    // The platform's application state. Only leaving the active state counts as resigning:
    // platforms report several inactive states in a row (inactive, then hidden or
    // suspended, maybe much later), and the time away runs from the first of them.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    void restart();
    void showErrorScreen();

    AppContext &m_context;
    ShellNavigator m_navigator;
    QPointer<Window> m_window;
    QDateTime m_time;
    bool m_active = false;
};
