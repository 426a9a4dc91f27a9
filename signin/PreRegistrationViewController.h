#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The doorway to sign-in after the agreements: one button on to the phone number.
class PreRegistrationViewController : public ViewController {
    Q_OBJECT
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
