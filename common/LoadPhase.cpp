/*
 * Shows exactly one of spinner, error label and content for a phase, and animates the spinner only
 * while loading.
 */
#include "LoadPhase.h"

#include "Outlets.h"

void showLoadPhase(LoadPhase phase, ActivityIndicator *indicator, Label *errorLabel, View *content)
{
    indicator->setHidden(phase != LoadPhase::Loading);
    if (phase == LoadPhase::Loading)
        indicator->startAnimating();
    else
        indicator->stopAnimating();
    errorLabel->setHidden(phase != LoadPhase::Error);
    content->setHidden(phase != LoadPhase::List);
}
