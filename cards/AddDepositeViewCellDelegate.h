#pragma once

#include <QString>

// How the form's input row hands its values to the form: whenever a field ends editing
// and whenever the on/off button is toggled.
class AddDepositeViewCellDelegate {
public:
    virtual ~AddDepositeViewCellDelegate() = default;
    virtual void depositeValuesChanged(const QString &minBalance, const QString &depositeVal, bool isActive) = 0;
};
