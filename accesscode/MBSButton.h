/*
 * Declares the keypad button and exposes its colours and font to QML, each property notifying
 * through the view's changed signal.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "Outlets.h"

#include <QFont>

// A round keypad button. Its colours swap while it is held down, so the press shows.
class MBSButton : public Button {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("parts of the access-code screen")
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(QColor customBackgroundColor READ customBackgroundColor WRITE setCustomBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
public:
    MBSButton(const QString &name, QObject *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor customBackgroundColor() const { return m_customBackground; }
    void setCustomBackgroundColor(const QColor &color);
    // The border follows the custom background, so it has no setter of its own.
    QColor borderColor() const { return m_customBackground; }
    QFont font() const { return m_font; }
    // Changing the font leaves the colours alone; only the two colour setters and changed call
    // applyColors.
    void setFont(const QFont &font) { update(m_font, font); }

private:
    // Recomputes the shown background and title colours from the stored pair and the highlight
    // state.
    void applyColors();

    QColor m_textColor;
    QColor m_customBackground;
    QFont m_font;
};
