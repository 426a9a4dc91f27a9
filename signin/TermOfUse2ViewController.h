#pragma once

#include "LayoutConstraint.h"
#include "Outlets.h"
#include "ViewController.h"

#include <QUrl>

// The user agreements: accepted on the way into sign-in, or only read when the settings
// open them (`isFromMain`), then without the acceptance controls.
class TermOfUse2ViewController : public ViewController {
    Q_OBJECT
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
