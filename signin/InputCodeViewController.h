#pragma once

#include "Outlets.h"
#include "TextField.h"
#include "ViewController.h"

// The SMS code of an existing account, handed to the sign-in chain.
class InputCodeViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblTitle MEMBER lblTitle CONSTANT)
    Q_PROPERTY(TextField *editCode MEMBER editCode CONSTANT)
    Q_PROPERTY(Label *lblErrorText MEMBER lblErrorText CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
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
