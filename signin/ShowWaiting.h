#pragma once

#include "Outlets.h"

// While a screen waits for the backend its indicator turns, and the button that started
// the request cannot start a second one.
inline void showWaiting(Button *button, ActivityIndicator *indicator, bool waiting)
{
    button->setEnabled(!waiting);
    indicator->setHidden(!waiting);
    if (waiting)
        indicator->startAnimating();
    else
        indicator->stopAnimating();
}
