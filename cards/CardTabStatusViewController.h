#pragma once

#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "ViewController.h"

#include <optional>

// The first tab of the chip settings: the chip's details with its local name, and three
// actions (top up, history, block). A blocked chip keeps only its history.
class CardTabStatusViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
public:
    enum Row { InfoRow, AddMoneyRow, HistoryRow, BlockRow, RowCount };

    explicit CardTabStatusViewController(AppContext &context, QObject *parent = nullptr);

    int numberOfRows(TableView *) override { return RowCount; }
    TableViewCell *cellForRow(TableView *table, int row) override;

    std::optional<CardItem> card;

    TableView *tableView;
    // Shown while the block request is out.
    ActivityIndicator *loading;

protected:
    void viewDidLoad() override;

private:
    void selectRow(int row);
    void askToBlock();
    void blockCard();
    void returnBelowSettings();
    void saveCardName(const QString &name);
    void setBlocking(bool blocking);

    bool m_blocking = false;
};
