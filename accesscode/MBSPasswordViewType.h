#pragma once

#include "KindBiometrics.h"

#include <QString>

class AppContext;
class SettingsStore;

// What a screen may ask of the access-code view.
class MBSPasswordViewType {
public:
    virtual ~MBSPasswordViewType() = default;

    // Stored switch "biometric unlock on"; absent or of another type reads as false.
    static bool isBiometricsActivate(const SettingsStore &store);
    static void setIsBiometricsActivate(SettingsStore &store, bool on);
    // The device's kind of biometric check; `none` when none can run.
    static KindBiometrics kindOfBiometrics(AppContext &context);

    virtual bool isShakable() const = 0;
    virtual void setShakable(bool shakable) = 0;
    virtual QString titleToRequestAuthentication() const = 0;
    virtual void setTitleToRequestAuthentication(const QString &title) = 0;
    virtual void changePassword() = 0;
    virtual void start(bool enableBiometrics) = 0;
};
