#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Shown as the whole window when the backend cannot be reached at start-up; a dead end
// for the run.
class ErrorViewController : public ViewController {
    Q_OBJECT
public:
    explicit ErrorViewController(AppContext &context, QObject *parent = nullptr);

    ImageView *image;
    Label *lblTitle;
    Label *lblMessage;
};
