#pragma once

#include "ViewController.h"

// One of the main tabs; its content arrives with its own screen work.
class CardsViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
public:
    explicit CardsViewController(AppContext &context, QObject *parent = nullptr);
};
