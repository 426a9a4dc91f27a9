/*
 * Answers whether a fingerprint or face check can run, and runs one, turning the service's reply
 * into a password result. A kind counts as available only when the service can evaluate and also
 * reports that kind.
 */
#include "MBSAuthenticatable.h"

#include "DeviceSeams.h"

#include <QCoreApplication>
#include <QMetaObject>

bool MBSAuthenticatable::isTouchIDAvailable() const
{
    Biometrics &service = authenticationService();
    return service.canEvaluate(nullptr, nullptr) && service.kind() == Biometrics::Kind::TouchID;
}

bool MBSAuthenticatable::isFaceIDAvailable() const
{
    Biometrics &service = authenticationService();
    return service.canEvaluate(nullptr, nullptr) && service.kind() == Biometrics::Kind::FaceID;
}

void MBSAuthenticatable::authenticate(const QString &reason,
                                      std::function<void(MBSPasswordResult<bool>)> completion) const
{
    Biometrics &service = authenticationService();
    if (!service.canEvaluate(nullptr, nullptr)) {
        // No prompt is shown, and the completion sees notSupported synchronously, before
        // authenticate returns.
        completion(MBSPasswordResult<bool>::error(AuthenticationError::fromIDError(MBSAuthenticationIDError::notSupported)));
        return;
    }
    service.evaluate(reason, [completion = std::move(completion)](Biometrics::Reply reply) {
        // The service may answer on any thread; the UI state is touched on the main one only.
        auto deliver = [completion, reply] {
            if (reply.success)
                completion(MBSPasswordResult<bool>::success(true));
            else
                completion(MBSPasswordResult<bool>::error(
                    AuthenticationError::localAuthentication(reply.errorCode, reply.errorText)));
        };
        // A queued call on the application object runs the completion in the main event loop; with
        // no application object it runs at once on the thread that replied.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
        else
            deliver();
    });
}
