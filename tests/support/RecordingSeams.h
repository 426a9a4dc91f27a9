#pragma once

#include "DeviceSeams.h"

#include <QStringList>
#include <QUrl>
#include <utility>

// Device facilities for tests: they record what the app asked of them.

class RecordingHaptics final : public Haptics {
public:
    void vibrate() override { events << QStringLiteral("vibrate"); }
    void impactLight() override { events << QStringLiteral("impactLight"); }
    QStringList events;
};

class RecordingBackgroundTasks final : public BackgroundTasks {
public:
    int begin(const QString &name) override
    {
        started << name;
        ++running;
        return int(started.size());
    }
    void end(int) override { --running; ++ended; }
    QStringList started;
    int running = 0;
    int ended = 0;
};

// A scriptable fingerprint reader: set what it can do and answer evaluations by hand.
class FakeBiometrics final : public Biometrics {
public:
    bool canEvaluate(int *errorCode, QString *errorText) override
    {
        if (!available) {
            if (errorCode) *errorCode = unavailableCode;
            if (errorText) *errorText = unavailableText;
        }
        return available;
    }
    Kind kind() override { return deviceKind; }
    void evaluate(const QString &reason, std::function<void(Reply)> reply) override
    {
        reasons << reason;
        pending = std::move(reply);
    }
    // Answers the evaluation under way.
    void answer(Reply r)
    {
        if (auto p = std::exchange(pending, {}))
            p(r);
    }

    bool available = true;
    int unavailableCode = -6;
    QString unavailableText = QStringLiteral("Biometry is not available on this device.");
    Kind deviceKind = Kind::TouchID;
    QStringList reasons;
    std::function<void(Reply)> pending;
};
