#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The registration details once more; confirming creates the account and signs the new
// user in with the same SMS code.
class ConfirmRegistrationViewController : public ViewController {
    Q_OBJECT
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
    void busyEnded();

    // Requests still running: the button stays usable, so there can be several.
    int m_running = 0;
};
