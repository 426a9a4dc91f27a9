#pragma once

#include "Outlets.h"
#include "ScrollView.h"
#include "TextField.h"
#include "ViewController.h"

// A new account's details: the name, the e-mail address and the SMS code that was sent
// when the screen opened.
class RegisterAccountViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *editTel MEMBER editTel CONSTANT)
    Q_PROPERTY(TextField *editName MEMBER editName CONSTANT)
    Q_PROPERTY(TextField *editLastname MEMBER editLastname CONSTANT)
    Q_PROPERTY(TextField *editMiddlename MEMBER editMiddlename CONSTANT)
    Q_PROPERTY(TextField *editEmail MEMBER editEmail CONSTANT)
    Q_PROPERTY(TextField *editCode MEMBER editCode CONSTANT)
    Q_PROPERTY(Label *lblError MEMBER lblError CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(ScrollView *scrollView MEMBER scrollView CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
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
    // The platform's keyboard came or went: passed on as one of the two above.
    void keyboardVisibilityChanged();

protected:
    void viewDidLoad() override;

private:
    bool allFilled() const;
};
