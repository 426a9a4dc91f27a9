#pragma once

#include "Outlets.h"
#include "ViewController.h"

#include <QPointer>

// The services tab: the way to sending money to the account's own phone.
class ServicesViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Button *btnSend MEMBER btnSend CONSTANT)
public:
    explicit ServicesViewController(AppContext &context, QObject *parent = nullptr);

    // The cards list (a ServicesViewControllerDelegate) answers which chips are listed.
    QPointer<QObject> delegate;

    Button *btnSend;

public slots:
    void OnSend();

protected:
    void viewDidLoad() override;
};
