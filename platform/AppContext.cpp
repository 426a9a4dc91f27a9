/*
 * Builds the shared services with desktop defaults and creates the HTTP session on first use. It
 * also clears a stored session and releases the requests held until the first frame, running a
 * set-up step first when one is given.
 */
#include "AppContext.h"

#include "SettingsKeys.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>

#include <utility>

AppContext::AppContext(Config config, Scheduler *scheduler, SettingsStore *store, DeviceInfo device,
                       QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_scheduler(scheduler),
      m_store(store),
      m_device(std::move(device)),
      m_timeZone(QTimeZone::systemTimeZone()),
      m_locale(QLocale::system()),
      m_haptics(std::make_unique<DesktopHaptics>()),
      m_biometrics(std::make_unique<DesktopBiometrics>()),
      m_backgroundTasks(std::make_unique<DesktopBackgroundTasks>()),
      m_urlOpener(std::make_unique<DesktopUrlOpener>()),
      m_camera(std::make_unique<NoCamera>()),
      m_workRunner(std::make_unique<ThreadPoolWorkRunner>())
{
    // A scheduler or store without a parent becomes the context's child and goes with it; one that
    // already has a parent stays with that parent.
    if (!m_scheduler->parent())
        m_scheduler->setParent(this);
    if (!m_store->parent())
        m_store->setParent(this);
}

AppContext::~AppContext() = default;

QNetworkAccessManager &AppContext::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setCookieJar(new QNetworkCookieJar(m_network));
        // Redirects are followed except those from https down to http.
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

void resetSession(AppContext &context, bool restart)
{
    SettingsStore &store = context.store();
    store.setString(Keys::UserAccountId, QString());
    store.setString(Keys::UserPhoneId, QString());
    store.setString(Keys::SimpleAuthToken, QString());
    store.setString(Keys::AccessToken, QString());
    store.setString(Keys::RefreshToken, QString());
    store.remove(Keys::UserInfo);
    context.countEndedSession();
    if (restart)
        context.requestRestart();
}

void AppContext::releaseRequests()
{
    // While a step is waiting for its release call, a second release does nothing.
    if (m_releasing)
        return;
    // Ending the startup batch lets the store's held changes be written.
    m_startupWrites.reset();
    if (auto step = std::exchange(m_beforeRelease, {})) {
        m_releasing = true;
        // If the context is gone, the release does nothing. sendHeldRequests clears m_releasing,
        // so a second release call sends nothing.
        step([context = QPointer<AppContext>(this)] {
            if (context && context->m_releasing)
                context->sendHeldRequests();
        });
        return;
    }
    sendHeldRequests();
}

void AppContext::sendHeldRequests()
{
    m_releasing = false;
    // Holding ends before the held sends run, so holdsRequests is already false for any request
    // they start.
    m_holdingRequests = false;
    auto held = std::exchange(m_heldRequests, {});
    for (auto &send : held)
        send();
}
