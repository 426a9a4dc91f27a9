#pragma once

#include "Outlets.h"
#include "TextField.h"
#include "ViewController.h"

// The phone number: typed into a masked field, then looked up at the backend, which
// decides between the SMS code (an existing account) and registration (a new one).
class InputNumberViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *editPhoneNumber MEMBER editPhoneNumber CONSTANT)
    Q_PROPERTY(Button *btnLogin MEMBER btnLogin CONSTANT)
    Q_PROPERTY(Label *errorText MEMBER errorText CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
public:
    explicit InputNumberViewController(AppContext &context, QObject *parent = nullptr);

    TextField *editPhoneNumber;
    Button *btnLogin;
    Label *errorText;
    ActivityIndicator *loading;
    Button *btnBack;

public slots:
    void onNext();
    void onBack();

protected:
    void viewDidLoad() override;

private:
    bool phoneFieldChange(const QString &current, int position, int removed, const QString &replacement);
    void showError(const QString &text);
    void paintLogin(bool ready);
    void setBusy(bool busy);
    void lookUpAccount();
};
