#pragma once

#include "LoadPhase.h"
#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "ViewController.h"

#include <optional>

// The automatic top-up tab: the chip's rules with the saved card each one charges, a tap
// switches a rule on or off, a swipe edits or deletes it, the last row adds one. The list
// is loaded afresh every time the tab is shown.
class CardTabAutoDepositesViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(Label *lblError MEMBER lblError CONSTANT)
public:
    enum SwipeActionIndex { EditAction, DeleteAction };

    explicit CardTabAutoDepositesViewController(AppContext &context, QObject *parent = nullptr);

    int numberOfRows(TableView *) override { return int(depositeItems.size()) + 1; }
    TableViewCell *cellForRow(TableView *table, int row) override;
    QList<SwipeAction> trailingSwipeActions(TableView *table, int row) override;

    std::optional<CardItem> card;
    QList<Deposite> depositeItems;

    TableView *tableView;
    ActivityIndicator *loading;
    Label *lblError;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setPhase(LoadPhase phase);
    void loadRules();
    void showError(const QString &error);
    void selectRow(int row);
    void switchRule(int row);
    void swipeAction(int row, int action);
    void addRule();
    void editRule(const Deposite &rule);
    void deleteRule(const Deposite &rule);
    // Fetches the saved cards for the form; `ready` gets them, the failure is reported
    // with the event and `failureToast`.
    void fetchTemplatesForForm(std::function<void(const QList<DepositeTemplate> &)> ready,
                               std::function<QString(const QString &)> failureToast);
    void openForm(const std::optional<Deposite> &rule, const QList<DepositeTemplate> &templates, int currentTemplate);

    LoadPhase m_phase = LoadPhase::Loading;
};
