#pragma once

#include "AppContext.h"
#include "RecordingSeams.h"
#include "VirtualScheduler.h"

#include <QTemporaryDir>
#include <memory>

// A configuration with made-up secrets of the right shapes and servers on loopback.
Config testConfig(const QUrl &api = QUrl(QStringLiteral("http://127.0.0.1:8081")),
                  const QUrl &auth = QUrl(QStringLiteral("http://127.0.0.1:9090")),
                  const QUrl &log = QUrl(QStringLiteral("https://127.0.0.1:9443")));

// A fresh application context for one test: its own temporary store, a virtual clock
// starting at a fixed instant, Moscow time and the Russian locale, and a fixed device.
struct TestContext {
    explicit TestContext(Config config = testConfig());
    ~TestContext();

    AppContext *operator->() const { return context; }
    AppContext &operator*() const { return *context; }

    QString storePath() const;

    QTemporaryDir dir;
    VirtualScheduler *clock = nullptr;
    AppContext *context = nullptr;
    // The context's device facilities, recording what the app asked of them.
    RecordingHaptics *haptics = nullptr;
    FakeBiometrics *biometrics = nullptr;
    RecordingBackgroundTasks *backgroundTasks = nullptr;
    RecordingUrlOpener *urlOpener = nullptr;
};
