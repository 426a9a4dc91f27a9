#pragma once

#include "ViewController.h"
#include <QPointer>

// One of the main tabs; its content arrives with its own screen work.
class ServicesViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
public:
    explicit ServicesViewController(AppContext &context, QObject *parent = nullptr);
    // The cards list answers which chips are listed, for sending money.
    QPointer<QObject> delegate;
};
