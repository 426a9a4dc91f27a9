#pragma once

#include "InvalidPasswordResult.h"
#include "MBSPasswordResult.h"

#include <QStringList>

// The screen that embeds the access-code view hears its outcomes.
class MBSPasswordDelegate {
public:
    virtual ~MBSPasswordDelegate() = default;
    virtual void passwordInvalid(const InvalidPasswordResult &result) = 0;
    virtual void passwordMatched(const QStringList &values) = 0;
    virtual void authenticationFinished(const MBSPasswordResult<QStringList> &result) = 0;
};
