#pragma once

#include "Outlets.h"
#include "ScrollView.h"
#include "TextField.h"
#include "ViewController.h"

// A new account's details: the name, the e-mail address and the SMS code that was sent
// when the screen opened.
class RegisterAccountViewController : public ViewController {
    Q_OBJECT
public:
    explicit RegisterAccountViewController(AppContext &context, QObject *parent = nullptr);

    // Identifies the SMS request and then the registration it confirms.
    const QString uuid;

    TextField *editTel;
    TextField *editName;
    TextField *editLastname;
    TextField *editMiddlename;
    TextField *editEmail;
    TextField *editCode;
    Label *lblError;
    Button *btnNext;
    ScrollView *scrollView;
    Button *btnBack;

public slots:
    void onChanged();
    void OnNext();
    void onBack();
    // The keyboard's final height as it comes up, and its going away.
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();

protected:
    void viewDidLoad() override;

private:
    bool allFilled() const;
};
