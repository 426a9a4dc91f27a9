#pragma once

#include <QString>

// The keypad's presses go to the access-code view.
class MBSBodyPasswordDelegate {
public:
    virtual ~MBSBodyPasswordDelegate() = default;
    virtual void digitEntered(const QString &digit) = 0;
    virtual void backspacePressed() = 0;
};
