/*
 * Reads and writes the stored biometric-unlock switch and maps the device's biometric kind onto
 * KindBiometrics.
 */
#include "MBSPasswordViewType.h"

#include "AppContext.h"
#include "MBSPasswordSetValues.h"

bool MBSPasswordViewType::isBiometricsActivate(const SettingsStore &store)
{
    return store.flag(MBSPasswordSetValues::isBiometricsActivate);
}

void MBSPasswordViewType::setIsBiometricsActivate(SettingsStore &store, bool on)
{
    store.setBoolean(MBSPasswordSetValues::isBiometricsActivate, on);
}

KindBiometrics MBSPasswordViewType::kindOfBiometrics(AppContext &context)
{
    Biometrics &biometrics = context.biometrics();
    // A device that cannot evaluate gives none, whatever kind it names; the None kind also falls
    // through to none below.
    if (!biometrics.canEvaluate(nullptr, nullptr))
        return KindBiometrics::none;
    switch (biometrics.kind()) {
    case Biometrics::Kind::TouchID:
        return KindBiometrics::touchID;
    case Biometrics::Kind::FaceID:
        return KindBiometrics::faceID;
    case Biometrics::Kind::None:
        break;
    }
    return KindBiometrics::none;
}
