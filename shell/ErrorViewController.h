#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Shown as the whole window when the backend cannot be reached at start-up; a dead end
// for the run.
class ErrorViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(ImageView *image MEMBER image CONSTANT)
    Q_PROPERTY(Label *lblTitle MEMBER lblTitle CONSTANT)
    Q_PROPERTY(Label *lblMessage MEMBER lblMessage CONSTANT)
public:
    explicit ErrorViewController(AppContext &context, QObject *parent = nullptr);

    ImageView *image;
    Label *lblTitle;
    Label *lblMessage;
};
