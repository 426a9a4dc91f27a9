#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The doorway to sign-in after the agreements: one button on to the phone number.
class PreRegistrationViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblText MEMBER lblText CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
public:
    explicit PreRegistrationViewController(AppContext &context, QObject *parent = nullptr);

    Label *lblText;
    Button *btnNext;
    Button *btnBack;

public slots:
    void onNext();
    void onBack();

protected:
    void viewDidLoad() override;
};
