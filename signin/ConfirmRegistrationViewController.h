#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The registration details once more; confirming creates the account and signs the new
// user in with the same SMS code.
class ConfirmRegistrationViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblName MEMBER lblName CONSTANT)
    Q_PROPERTY(Label *lblSurname MEMBER lblSurname CONSTANT)
    Q_PROPERTY(Label *lblMiddleName MEMBER lblMiddleName CONSTANT)
    Q_PROPERTY(Label *lblEmail MEMBER lblEmail CONSTANT)
    Q_PROPERTY(Label *lblTel MEMBER lblTel CONSTANT)
    Q_PROPERTY(Label *lblCode MEMBER lblCode CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
public:
    explicit ConfirmRegistrationViewController(AppContext &context, QObject *parent = nullptr);

    QString name;
    QString surname;
    QString middlename;
    QString email;
    QString code;
    QString uuid;

    Label *lblName;
    Label *lblSurname;
    Label *lblMiddleName;
    Label *lblEmail;
    Label *lblTel;
    Label *lblCode;
    Button *btnNext;
    Button *btnBack;
    ActivityIndicator *loading;

public slots:
    void onNext();
    void onBack();

protected:
    void viewDidLoad() override;

private:
    void registered(quint64 accountId);
    void signIn();
    void setBusy(bool busy);

    // A registration or sign-in is running: a double tap would register twice.
    bool m_busy = false;
    // The account exists: trying again only signs in.
    bool m_registered = false;
};
