#pragma once

#include "MBSPasswordDelegate.h"
#include "MBSTopPasswordDelegate.h"

#include <QStringList>

// Delegates that write down what they heard, in order, as short texts:
// "invalid:login:1,2,3,4", "invalid:register:...", "invalid:biometrics", "matched:1,2,3,4",
// "auth:success:...", "auth:error:<code or notSupported>".
QString describe(const InvalidPasswordResult &result);

class RecordingTopDelegate : public MBSTopPasswordDelegate {
public:
    void passwordInvalid(const InvalidPasswordResult &result) override { events << describe(result); }
    // Values are joined with commas, so {"1","2","3","4"} gives "matched:1,2,3,4".
    void passwordMatched(const QStringList &values) override { events << QStringLiteral("matched:") + values.join(','); }
    QStringList events;
};

class RecordingPasswordDelegate : public MBSPasswordDelegate {
public:
    void passwordInvalid(const InvalidPasswordResult &result) override { events << describe(result); }
    void passwordMatched(const QStringList &values) override { events << QStringLiteral("matched:") + values.join(','); }
    void authenticationFinished(const MBSPasswordResult<QStringList> &result) override;
    QStringList events;
    // One entry per authenticationFinished call, so tests can read the value or error behind each
    // auth event.
    QList<MBSPasswordResult<QStringList>> results;
};

// "1234" -> {"1","2","3","4"}
QStringList digits(const QString &code);
