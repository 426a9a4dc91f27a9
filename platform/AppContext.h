#pragma once

#include "Camera.h"
#include "Config.h"
#include "DeviceInfo.h"
#include "DeviceSeams.h"
#include "Scheduler.h"
#include "SettingsStore.h"
#include "WorkRunner.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Navigator;
class QNetworkAccessManager;

// The services every part of the app reaches: one per running app, a fresh one per test.
// There are no other globals.
class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(Config config, Scheduler *scheduler, SettingsStore *store, DeviceInfo device,
               QObject *parent = nullptr);
    ~AppContext() override;

    const Config &config() const { return m_config; }
    Scheduler &scheduler() const { return *m_scheduler; }
    SettingsStore &store() const { return *m_store; }
    const DeviceInfo &device() const { return m_device; }
    void setDevice(DeviceInfo device) { m_device = std::move(device); }
    // The log server's certificate, when it becomes known only after start-up.
    void setLogCertificatePem(const QByteArray &pem) { m_config.logCertificatePem = pem; }

    // The device's time zone and locale; tests fix them.
    QTimeZone timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &zone) { m_timeZone = zone; }
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // "Now" in the device's time zone.
    QDateTime now() const { return m_scheduler->now().toTimeZone(m_timeZone); }

    // Device facilities; the desktop ones unless a test or the app sets others. The
    // context owns what it is given.
    Haptics &haptics() const { return *m_haptics; }
    void setHaptics(std::unique_ptr<Haptics> h) { m_haptics = std::move(h); }
    Biometrics &biometrics() const { return *m_biometrics; }
    void setBiometrics(std::unique_ptr<Biometrics> b) { m_biometrics = std::move(b); }
    BackgroundTasks &backgroundTasks() const { return *m_backgroundTasks; }
    void setBackgroundTasks(std::unique_ptr<BackgroundTasks> b) { m_backgroundTasks = std::move(b); }
    UrlOpener &urlOpener() const { return *m_urlOpener; }
    void setUrlOpener(std::unique_ptr<UrlOpener> u) { m_urlOpener = std::move(u); }
    // Slow work off the main thread (a worker of Qt's pool unless a test sets another).
    WorkRunner &workRunner() const { return *m_workRunner; }
    void setWorkRunner(std::unique_ptr<WorkRunner> r) { m_workRunner = std::move(r); }
    // The camera; a device without one unless the app or a test sets another.
    Camera &camera() const { return *m_camera; }
    void setCamera(std::unique_ptr<Camera> c) { m_camera = std::move(c); }

    // The one HTTP session of the app: one cookie jar, answers on the main thread.
    QNetworkAccessManager &network();

    // Opens screens of one feature from another; set by the shell (or a test). Not owned.
    Navigator *navigator() const { return m_navigator; }
    void setNavigator(Navigator *navigator) { m_navigator = navigator; }

    // The key window (a ui Window), once the app has one.
    QObject *window() const { return m_window; }
    void setWindow(QObject *window) { m_window = window; }

    // Requests made before the window's first frame wait for it, so the frame never waits
    // for a connection or TLS set-up; they then go out in the order they were made. The
    // store's changes wait with them, so the frame never waits for a sync to disk either.
    void holdRequestsUntilFirstFrame()
    {
        m_holdingRequests = true;
        if (!m_startupWrites)
            m_startupWrites.emplace(*m_store);
    }
    // Runs once when the requests are released, before they go out: a set-up put off until
    // after the first frame (the embedded sandbox's certificate). The held requests, and
    // those made meanwhile, go out when it calls `release`, at once or later.
    using ReleaseStep = std::function<void(std::function<void()> release)>;
    void beforeReleasingRequests(ReleaseStep step) { m_beforeRelease = std::move(step); }
    bool holdsRequests() const { return m_holdingRequests; }
    void holdRequest(std::function<void()> send) { m_heldRequests.push_back(std::move(send)); }
    void releaseRequests();

    // How many times the stored session was cleared in this run: a request rejected after
    // its session ended has nothing left to renew or repeat.
    int endedSessions() const { return m_endedSessions; }
    void countEndedSession() { ++m_endedSessions; }

    // Asks the window to start over at the welcome screen (after the session was cleared).
    void requestRestart() { emit restartRequested(); }
    // Asks the window to show the error screen as its whole root.
    void requestErrorScreen() { emit errorScreenRequested(); }
    // The application came back to the foreground; screens that keep live figures
    // subscribe (as receivers, so a screen that is gone hears nothing).
    void notifyBecameActive() { emit becameActive(); }

signals:
    void restartRequested();
    void errorScreenRequested();
    void becameActive();

private:
    void sendHeldRequests();

    Config m_config;
    Scheduler *m_scheduler;
    SettingsStore *m_store;
    DeviceInfo m_device;
    QTimeZone m_timeZone;
    QLocale m_locale;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QObject> m_window;
    Navigator *m_navigator = nullptr;
    int m_endedSessions = 0;
    bool m_holdingRequests = false;
    std::vector<std::function<void()>> m_heldRequests;
    ReleaseStep m_beforeRelease;
    bool m_releasing = false;
    std::unique_ptr<Haptics> m_haptics;
    std::unique_ptr<Biometrics> m_biometrics;
    std::unique_ptr<BackgroundTasks> m_backgroundTasks;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<WorkRunner> m_workRunner;
    // Last, so that it is written out while the store is still there.
    std::optional<SettingsStore::Batch> m_startupWrites;
};

// Clears the stored session (account, phone, the three tokens, then the user's name) and,
// with `restart`, sends the app back to a fresh welcome screen. Flags, counters, chip
// names and the access code stay.
void resetSession(AppContext &context, bool restart);
