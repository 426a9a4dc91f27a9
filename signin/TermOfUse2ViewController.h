#pragma once

#include "LayoutConstraint.h"
#include "Outlets.h"
#include "ViewController.h"

#include <QUrl>

// The user agreements: accepted on the way into sign-in, or only read when the settings
// open them (`isFromMain`), then without the acceptance controls.
class TermOfUse2ViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblTitle MEMBER lblTitle CONSTANT)
    Q_PROPERTY(Button *btnAgree MEMBER btnAgree CONSTANT)
    Q_PROPERTY(Label *btnLabel MEMBER btnLabel CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(Button *btnMore1 MEMBER btnMore1 CONSTANT)
    Q_PROPERTY(Button *btnMore2 MEMBER btnMore2 CONSTANT)
    Q_PROPERTY(Button *btnMore3 MEMBER btnMore3 CONSTANT)
    Q_PROPERTY(LayoutConstraint *constraint2Title MEMBER constraint2Title CONSTANT)
    Q_PROPERTY(LayoutConstraint *constraint2SafeArea MEMBER constraint2SafeArea CONSTANT)
public:
    explicit TermOfUse2ViewController(AppContext &context, QObject *parent = nullptr);

    bool isFromMain = false;

    Label *lblTitle;
    Button *btnAgree;
    Label *btnLabel;
    Button *btnBack;
    Button *btnNext;
    Button *btnMore1;
    Button *btnMore2;
    Button *btnMore3;
    LayoutConstraint *constraint2Title;
    LayoutConstraint *constraint2SafeArea;

    // The three documents on the maker's site.
    QUrl documentUrl(int number) const;

public slots:
    void onBtnAgree();
    // A tap on the label beside the check button.
    bool tapBtnLabel();
    void onNext();
    void onBack();
    void onBtnMore1();
    void onBtnMore2();
    void onBtnMore3();

protected:
    void viewDidLoad() override;

private:
    void openDocument(int number);
};
