#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Stands where a screen of a feature still being built will be, and says so.
class PlaceholderViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblText MEMBER lblText CONSTANT)
public:
    PlaceholderViewController(AppContext &context, const QString &title);
    Label *lblText;
};
