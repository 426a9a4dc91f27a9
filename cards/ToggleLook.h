#pragma once

class Button;

// Buttons drawn as a switch, a check box or a radio button: the picture follows the
// selected state, so the two never disagree.
enum class ToggleKind { Switch, Check, Radio };

void setToggleSelected(Button *button, ToggleKind kind, bool on);
