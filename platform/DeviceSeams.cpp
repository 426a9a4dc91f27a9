/*
 * Desktop versions of the biometric and address-opening doors: biometrics always refuses with code
 * -6, and addresses go to the desktop's default handlers.
 */
#include "DeviceSeams.h"

#include <QDesktopServices>

bool DesktopBiometrics::canEvaluate(int *errorCode, QString *errorText)
{
    // No biometric hardware is reachable from a desktop session.
    if (errorCode)
        *errorCode = -6;
    if (errorText)
        *errorText = QStringLiteral("Biometry is not available on this device.");
    return false;
}

// Replies at once, on the caller's thread, with canEvaluate's code and text.
void DesktopBiometrics::evaluate(const QString &, std::function<void(Reply)> reply)
{
    reply(Reply{false, -6, QStringLiteral("Biometry is not available on this device.")});
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
