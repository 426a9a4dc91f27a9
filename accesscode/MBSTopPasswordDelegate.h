#pragma once

#include "InvalidPasswordResult.h"

#include <QStringList>

// The host of the top area hears what became of a complete code.
class MBSTopPasswordDelegate {
public:
    virtual ~MBSTopPasswordDelegate() = default;
    virtual void passwordInvalid(const InvalidPasswordResult &result) = 0;
    virtual void passwordMatched(const QStringList &values) = 0;
};
