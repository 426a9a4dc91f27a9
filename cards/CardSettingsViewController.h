#pragma once

#include "PagerTabStripViewController.h"
#include "Records.h"

#include <optional>

// "Настройки NFC-чипа": the chip's status, automatic top-up and limits as three tabs
// under a strip of buttons. It can open on any of them.
class CardSettingsViewController : public PagerTabStripViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
public:
    enum Tab { StatusTab, AutoDepositesTab, LimitsTab };

    explicit CardSettingsViewController(AppContext &context, QObject *parent = nullptr);

    // Set by the opener.
    std::optional<CardItem> cardItem;
    int selTab = StatusTab;

protected:
    QList<ViewController *> viewControllersForPagerTabStrip() override;
    void viewDidLoad() override;
};
