#pragma once

#include "Outlets.h"
#include "TextField.h"
#include "ViewController.h"

// The SMS code of an existing account, handed to the sign-in chain.
class InputCodeViewController : public ViewController {
    Q_OBJECT
public:
    explicit InputCodeViewController(AppContext &context, QObject *parent = nullptr);

    Label *lblTitle;
    TextField *editCode;
    Label *lblErrorText;
    Button *btnNext;
    ActivityIndicator *loading;
    Button *btnBack;

public slots:
    void onNext();
    void onBack();

protected:
    void viewDidLoad() override;

private:
    void refuse();
    void signInEnded();

    // Sign-in attempts still running: the button stays usable, so there can be several.
    int m_running = 0;
};
