/*
 * Turns password callbacks into the short texts the access-code tests compare. describe formats an
 * invalid result by its case, the recording delegate keeps each authentication outcome, and digits
 * splits a typed code.
 */
#include "Recorders.h"

QString describe(const InvalidPasswordResult &result)
{
    switch (result.kind()) {
    case InvalidPasswordResult::Case::loginPassword:
        return QStringLiteral("invalid:login:") + result.values().join(',');
    case InvalidPasswordResult::Case::registerPassword:
        return QStringLiteral("invalid:register:") + result.values().join(',');
    case InvalidPasswordResult::Case::biometrics:
        return QStringLiteral("invalid:biometrics");
    }
    return {};
}

void RecordingPasswordDelegate::authenticationFinished(const MBSPasswordResult<QStringList> &result)
{
    results << result;
    if (result.isSuccess()) {
        events << QStringLiteral("auth:success");
        return;
    }
    // A failure with no error object gets its own event. When idError() tests true the event says
    // notSupported; otherwise the numeric code is written, so a cancel with -2 gives
    // "auth:error:-2".
    const auto &e = result.errorValue();
    if (!e)
        events << QStringLiteral("auth:error:none");
    else if (e->idError())
        events << QStringLiteral("auth:error:notSupported");
    else
        events << QStringLiteral("auth:error:%1").arg(e->code());
}

QStringList digits(const QString &code)
{
    QStringList out;
    for (QChar c : code)
        out << QString(c);
    return out;
}
