#pragma once

#include "MBSPasswordResult.h"

#include <QString>
#include <functional>

class Biometrics;

// Fingerprint and face checks over the device's biometrics service.
class MBSAuthenticatable {
public:
    virtual ~MBSAuthenticatable() = default;

    bool isTouchIDAvailable() const;
    bool isFaceIDAvailable() const;
    // Shows the system prompt with `reason`. `completion` runs at once with
    // error(notSupported) when no check can run, otherwise later on the main thread.
    void authenticate(const QString &reason, std::function<void(MBSPasswordResult<bool>)> completion) const;

protected:
    virtual Biometrics &authenticationService() const = 0;
};
