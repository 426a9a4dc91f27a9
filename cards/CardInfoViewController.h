#pragma once

#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "ViewController.h"

#include <optional>

class AutoPayViewCell;
class LastTrViewCell;
class SpendingsViewCell;

// One chip at a glance: balance, what was spent today and this month against the limits,
// the active automatic top-up, the latest operation and a top-up button. Everything is
// loaded afresh each time the screen is shown; rows fill in as the answers come.
class CardInfoViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(Button *btnSettings MEMBER btnSettings CONSTANT)
public:
    enum Row { CardRow, SpendingsRow, AutoPayRow, LastOperationRow, AddMoneyRow, RowCount };

    explicit CardInfoViewController(AppContext &context, QObject *parent = nullptr);

    int numberOfRows(TableView *) override { return RowCount; }
    TableViewCell *cellForRow(TableView *table, int row) override;

    // Set by the opener: a copy of the chip.
    std::optional<CardItem> card;

    float totalMonthAmount = 0;
    float totalDayAmount = 0;
    float monthLimit = 0;
    float dayLimit = 0;
    QList<Deposite> depositesArray;
    QList<Limit> limitsArray;
    QString spendingDay = QStringLiteral("-");
    QString spendingMonth = QStringLiteral("-");
    std::optional<Operation> lastOperation;

    TableView *tableView;
    Button *btnSettings;

public slots:
    void openSettings();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void load();
    void computeSpendings(const QList<Operation> &operations);
    void fillSpendings(SpendingsViewCell *cell);
    void fillAutoPay(AutoPayViewCell *cell) const;
    void fillLastOperation(LastTrViewCell *cell) const;
    void selectRow(int row);
    void openSettingsTab(int tab);
    void refreshTitle();

    // Whether this load's rules and operations have arrived: a row with nothing to show
    // is cleared only once its answer says so.
    bool m_depositesKnown = false;
    bool m_operationsKnown = false;
};
