/*
 * An abstract interface to the top area's appearance (animation style, dot, label and error
 * colours, font) and its five prompt texts, each as a pure virtual getter and setter pair.
 * MBSTopPasswordView implements every one as an override. The virtual destructor lets a host hold
 * an implementation through this type and delete it through that pointer.
 */
#pragma once

#include "PasswordAnimation.h"

#include <QColor>
#include <QFont>
#include <QString>

// What a host may read and change on the top area.
class MBSTopPasswordViewType {
public:
    virtual ~MBSTopPasswordViewType() = default;

    virtual PasswordAnimation passwordAnimation() const = 0;
    virtual void setPasswordAnimation(PasswordAnimation animation) = 0;
    virtual QColor dotColor() const = 0;
    virtual void setDotColor(const QColor &color) = 0;
    virtual QColor errorBackgroundColor() const = 0;
    virtual void setErrorBackgroundColor(const QColor &color) = 0;
    virtual QColor labelColor() const = 0;
    virtual void setLabelColor(const QColor &color) = 0;
    virtual QFont font() const = 0;
    virtual void setFont(const QFont &font) = 0;
    virtual QString currentPassword() const = 0;
    virtual void setCurrentPassword(const QString &text) = 0;
    virtual QString requestPassword() const = 0;
    virtual void setRequestPassword(const QString &text) = 0;
    virtual QString newPassword() const = 0;
    virtual void setNewPassword(const QString &text) = 0;
    virtual QString confirmNewPassword() const = 0;
    virtual void setConfirmNewPassword(const QString &text) = 0;
    virtual QString tryAgainIn() const = 0;
    virtual void setTryAgainIn(const QString &text) = 0;
};
