#include "AppShell.h"

#include "AppContext.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "ProcessClock.h"
#include "Step0ViewController.h"
#include "ToastManager.h"
#include "Window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQmlExtensionPlugin>
#include <QTimer>
#include <cstdio>

// The app's QML modules are static plugins: every view of every feature.
Q_IMPORT_QML_PLUGIN(Murvo_UiPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_ToastPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_AccessCodePlugin)
Q_IMPORT_QML_PLUGIN(Murvo_SignInPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_PaymentsPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_AppPlugin)

AppShell::AppShell(AppContext &context, QObject *parent) : QObject(parent), m_context(context)
{
}

Window *AppShell::window() const
{
    return Window::key(m_context);
}

QObject *AppShell::toastManager() const
{
    return &ToastManager::shared(m_context);
}

bool AppShell::goBack()
{
    Window *w = window();
    ViewController *top = w ? w->topViewController() : nullptr;
    NavigationController *nav = top ? top->navigationController() : nullptr;
    // A presented screen without a stack of its own has no back button.
    return nav && nav->goBack();
}

bool AppShell::pressDefaultButton()
{
    Window *w = window();
    if (!w)
        return false;
    // From the screen on top down through its containers (a pager's page, the pager), but
    // never under a presented screen: an alert or the access code covers everything below.
    const auto chain = w->visibleChain();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (Button *button = (*it)->defaultButton())
            return button->canTap() && button->tap();
        if ((*it)->presentingViewController())
            return false;
    }
    return false;
}

void AppShell::watchKeys(QQuickWindow *window)
{
    if (window && window->contentItem())
        window->contentItem()->installEventFilter(this);
}

// The window's root item hears a key only after every focused item on the way up left it
// alone: a list that selects its current row or a multi-line text keeps its Enter.
bool AppShell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (enter && modifiers == Qt::NoModifier && !key->isAutoRepeat() && pressDefaultButton()) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppShell::enableStartupReport(const ProcessClock &clock)
{
    m_report = true;
    m_processClock = &clock;
}

void AppShell::frameShown()
{
    // The frame is on screen now; what the released requests set up (connections, TLS)
    // comes after it.
    const qint64 now = m_report ? m_processClock->elapsedMs() : 0;
    if (m_context.holdsRequests())
        m_context.releaseRequests();
    if (!m_report)
        return;
    Window *w = window();
    if (!w)
        return;
    QString routed;
    if (qobject_cast<MyUITabBarController *>(w->rootViewController()) && w->rootViewController()->presentedViewController())
        routed = QStringLiteral("main tab bar with the access-code screen");
    else if (w->rootViewController() && w->rootViewController()->className() == QLatin1String("ErrorViewController"))
        routed = QStringLiteral("error screen");
    else if (auto *nav = qobject_cast<NavigationController *>(w->rootViewController())) {
        if (auto *welcome = qobject_cast<Step0ViewController *>(nav->topViewController())) {
            if (m_welcomeFrame < 0)
                m_welcomeFrame = now;
            if (welcome->loading->isHidden())
                routed = QStringLiteral("welcome content");
        }
    }
    if (routed.isEmpty())
        return;
    m_report = false;
    std::printf("welcome screen first frame: %lld ms\nrouted screen (%s): %lld ms\npeak memory: %lld kB\n",
                static_cast<long long>(m_welcomeFrame < 0 ? now : m_welcomeFrame), qPrintable(routed),
                static_cast<long long>(now), static_cast<long long>(ProcessClock::peakMemoryKb()));
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
