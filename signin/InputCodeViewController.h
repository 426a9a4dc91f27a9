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
    void setBusy(bool busy);

    // A sign-in chain is running. A second one would delete the first one's cookies and
    // both would fail, so the button waits for it.
    bool m_signingIn = false;
};
