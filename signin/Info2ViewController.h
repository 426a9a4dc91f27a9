#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Help: the help centre and the support contacts of the payment operator and the maker.
class Info2ViewController : public ViewController {
    Q_OBJECT
public:
    explicit Info2ViewController(AppContext &context, QObject *parent = nullptr);

    Button *btnFAQ;
    Button *btnDunmarkTel;
    Button *btnDunmarkMail;
    Button *btnMurvoTel;
    Button *btnMurvoMail;

public slots:
    void onFAQ();
    void onDunmarkTel();
    void onDunmarkMail();
    void onMurvoTel();
    void onMurvoMail();

protected:
    void viewDidLoad() override;
};
