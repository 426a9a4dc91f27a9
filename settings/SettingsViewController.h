#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The settings tab: the app's version (a tap opens its page in the app store), a new
// access code, help and the agreements.
class SettingsViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblVersion MEMBER lblVersion CONSTANT)
    Q_PROPERTY(Label *lblVersion1 MEMBER lblVersion1 CONSTANT)
    Q_PROPERTY(Label *lblVersion2 MEMBER lblVersion2 CONSTANT)
    Q_PROPERTY(Button *btnChange MEMBER btnChange CONSTANT)
    Q_PROPERTY(Button *btnHelp MEMBER btnHelp CONSTANT)
    Q_PROPERTY(Button *btnTerms MEMBER btnTerms CONSTANT)
public:
    explicit SettingsViewController(AppContext &context, QObject *parent = nullptr);

    Label *lblVersion;
    Label *lblVersion1;
    Label *lblVersion2;
    Button *btnChange;
    Button *btnHelp;
    Button *btnTerms;

public slots:
    void onChange();
    void onHelp();
    void onTerms();
    void tapFunction();

protected:
    void viewDidLoad() override;

private:
    void push(ViewController *screen);
};
