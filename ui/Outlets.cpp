/*
 * Each tap or toggle checks that the outlet can take the touch, then emits a signal for the screen
 * and returns whether it did.
 */
#include "Outlets.h"

View::View(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

bool Label::tap()
{
    if (!m_tappable || isHidden() || !isUserInteractionEnabled())
        return false;
    emit tapped();
    return true;
}

bool Button::tap()
{
    if (!canTap())
        return false;
    emit tapped();
    return true;
}

ImageView::ImageView(const QString &name, QObject *parent) : View(name, parent)
{
    setUserInteractionEnabled(false);
}

// Interaction is not checked here because the constructor turns it off for every image view.
bool ImageView::tap()
{
    if (!m_tappable || isHidden())
        return false;
    emit tapped();
    return true;
}

bool Switch::toggle()
{
    if (!m_enabled || isHidden())
        return false;
    // setOn emits changed first, then valueChanged carries the new value to the screen.
    setOn(!m_on);
    emit valueChanged(m_on);
    return true;
}
