/*
 * Keeps the app's window and routes it on life-cycle events. Launch and restart requests put up
 * the welcome stack, and an error request swaps in the error screen. m_time records when the app
 * left the active state. On return to the main tabs after more than lockGraceSeconds, the
 * access-code stack is presented over them.
 */
#include "AppDelegate.h"

#include "AppContext.h"
#include "ErrorViewController.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "Routing.h"
#include "ShellLogging.h"
#include "Window.h"

// m_time starts at construction and m_active starts false, so the first ApplicationActive after
// launch also goes through didBecomeActive.
AppDelegate::AppDelegate(AppContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_navigator(context), m_time(context.now())
{
    context.setNavigator(&m_navigator);
    connect(&context, &AppContext::restartRequested, this, &AppDelegate::restart);
    connect(&context, &AppContext::errorScreenRequested, this, &AppDelegate::showErrorScreen);
}

AppDelegate::~AppDelegate()
{
    // Clears the context's navigator only if it is still this one, so a newer registration stays.
    if (m_context.navigator() == &m_navigator)
        m_context.setNavigator(nullptr);
}

bool AppDelegate::didFinishLaunching()
{
    // The welcome screen's first-start marks and the start event's count go to disk in one write.
    SettingsStore::Batch batch(m_context.store());
    if (!m_window)
        m_window = new Window(m_context, this);
    m_window->setRootViewController(makeWelcomeStack(m_context));
    return true;
}

void AppDelegate::willResignActive()
{
    m_active = false;
    m_time = m_context.now();
}

void AppDelegate::didBecomeActive()
{
    m_active = true;
    // Being away 31 s asks for the code, but exactly 30 s does not, because the test is strictly
    // greater. Welcome and error roots never get the code screen, and one already shown is not
    // stacked twice.
    const qint64 elapsed = m_time.secsTo(m_context.now());
    const bool mainTabs = m_window && qobject_cast<MyUITabBarController *>(m_window->rootViewController());
    if (mainTabs && elapsed > lockGraceSeconds && !isAccessCodeShown(m_context))
        presentOverRoot(m_context, makeAccessCodeStack(m_context, false));
    // Like the platform's notification, after the delegate has done its part.
    m_context.notifyBecameActive();
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (!m_active)
            didBecomeActive();
    } else if (m_active) {
        willResignActive();
    }
}

bool AppDelegate::openURL(const QUrl &url)
{
    // A flow that returns false stays waiting; only a handled URL clears it.
    if (currentAuthorizationFlow && currentAuthorizationFlow(url)) {
        currentAuthorizationFlow = nullptr;
        return true;
    }
    return false;
}

void AppDelegate::restart()
{
    if (m_window)
        m_window->setRootViewController(makeWelcomeStack(m_context));
}

void AppDelegate::showErrorScreen()
{
    qCInfo(lcShell) << "backend unreachable; showing the error screen";
    if (m_window)
        m_window->setRootViewController(new ErrorViewController(m_context));
}
