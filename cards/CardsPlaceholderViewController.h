#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Stands where a chip screen still being built will be, and says so.
class CardsPlaceholderViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblText MEMBER lblText CONSTANT)
public:
    CardsPlaceholderViewController(AppContext &context, const QString &title, const QString &text);
    Label *lblText;
};
