/*
 * Declares the help screen controller. Its five buttons are exposed to QML as constant properties,
 * with one slot per button, and QML_UNCREATABLE means instances are made only in C++.
 */
#pragma once

#include "Outlets.h"
#include "ViewController.h"

// Help: the help centre and the support contacts of the payment operator and the maker.
class Info2ViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Button *btnFAQ MEMBER btnFAQ CONSTANT)
    Q_PROPERTY(Button *btnDunmarkTel MEMBER btnDunmarkTel CONSTANT)
    Q_PROPERTY(Button *btnDunmarkMail MEMBER btnDunmarkMail CONSTANT)
    Q_PROPERTY(Button *btnMurvoTel MEMBER btnMurvoTel CONSTANT)
    Q_PROPERTY(Button *btnMurvoMail MEMBER btnMurvoMail CONSTANT)
public:
    // All outlets are created here, so the pointers are set before QML can read the constant
    // properties.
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
