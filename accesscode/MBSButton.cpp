/*
 * Keeps a button's two colours and swaps them while it is highlighted, so a pressed button fills
 * with the text colour and tints its title with the background colour.
 */
#include "MBSButton.h"

MBSButton::MBSButton(const QString &name, QObject *parent)
    : Button(name, parent),
      m_textColor(45, 62, 82),
      m_customBackground(Qt::white),
      m_font(QStringLiteral("Helvetica"), 32)
{
    // The outlet's plain colours follow the pressed state; `update` stops the echo.
    connect(this, &View::changed, this, &MBSButton::applyColors);
    // Applied once here so the starting colours show before any change arrives.
    applyColors();
}

void MBSButton::setTextColor(const QColor &color)
{
    update(m_textColor, color);
    applyColors();
}

void MBSButton::setCustomBackgroundColor(const QColor &color)
{
    update(m_customBackground, color);
    applyColors();
}

void MBSButton::applyColors()
{
    const bool pressed = isHighlighted();
    setBackgroundColor(pressed ? m_textColor : m_customBackground);
    setTitleColor(pressed ? m_customBackground : m_textColor);
}
