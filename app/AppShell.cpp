#include "AppShell.h"

#include "AppContext.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "Step0ViewController.h"
#include "ToastManager.h"
#include "Window.h"

#include <QCoreApplication>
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
Q_IMPORT_QML_PLUGIN(Murvo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Murvo_AppPlugin)

AppShell::AppShell(AppContext &context, QObject *parent) : QObject(parent), m_context(context)
{
    m_clock.start();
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

void AppShell::enableStartupReport(qint64 msBeforeMain)
{
    m_report = true;
    m_beforeMain = msBeforeMain;
}

void AppShell::frameShown()
{
    if (!m_report)
        return;
    Window *w = window();
    if (!w)
        return;
    const qint64 now = m_beforeMain + m_clock.elapsed();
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
    std::printf("welcome screen first frame: %lld ms\nrouted screen (%s): %lld ms\n",
                static_cast<long long>(m_welcomeFrame < 0 ? now : m_welcomeFrame), qPrintable(routed),
                static_cast<long long>(now));
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
