#pragma once

class ActivityIndicator;
class Label;
class View;

// The three looks of a screen that loads what it lists: the spinner alone while it waits,
// the content alone once it has it, the reason alone when it could not get it.
enum class LoadPhase { Loading, List, Error };

void showLoadPhase(LoadPhase phase, ActivityIndicator *indicator, Label *errorLabel, View *content);
