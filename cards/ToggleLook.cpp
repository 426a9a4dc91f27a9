/*
 * Sets a toggle button's selected state and, in the same call, the on or off image for its kind.
 */
#include "ToggleLook.h"

#include "Outlets.h"

void setToggleSelected(Button *button, ToggleKind kind, bool on)
{
    button->setSelected(on);
    switch (kind) {
    case ToggleKind::Switch:
        button->setImageName(on ? QStringLiteral("toggleOn") : QStringLiteral("toggleOff"));
        break;
    case ToggleKind::Check:
        button->setImageName(on ? QStringLiteral("checkOn") : QStringLiteral("checkOff"));
        break;
    case ToggleKind::Radio:
        button->setImageName(on ? QStringLiteral("radioOn") : QStringLiteral("radioOff"));
        break;
    }
}
