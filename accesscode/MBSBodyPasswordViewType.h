/*
 * Abstract interface over the keypad's look: the button fill and text colours, the digit font and
 * the delete button's font, each with a getter and a setter.
 */
#pragma once

#include <QColor>
#include <QFont>

// What a host may read and change on the keypad.
class MBSBodyPasswordViewType {
public:
    virtual ~MBSBodyPasswordViewType() = default;

    virtual QColor btnBackgroundColor() const = 0;
    virtual void setBtnBackgroundColor(const QColor &color) = 0;
    virtual QColor btnTextColor() const = 0;
    virtual void setBtnTextColor(const QColor &color) = 0;
    virtual QFont fontButtons() const = 0;
    virtual void setFontButtons(const QFont &font) = 0;
    virtual QFont fontDelete() const = 0;
    virtual void setFontDelete(const QFont &font) = 0;
};
