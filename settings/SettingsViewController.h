#pragma once

#include "ViewController.h"

// One of the main tabs; its content arrives with its own screen work.
class SettingsViewController : public ViewController {
    Q_OBJECT
public:
    explicit SettingsViewController(AppContext &context, QObject *parent = nullptr);
};
