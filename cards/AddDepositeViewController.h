#pragma once

#include "AddDepositeViewCellDelegate.h"
#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "ViewController.h"

#include <optional>

// The form that adds an automatic top-up rule or edits one: threshold, amount, on/off,
// and the saved card to charge, chosen from a list.
class AddDepositeViewController : public ViewController, public TableViewDataSource, public AddDepositeViewCellDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
public:
    explicit AddDepositeViewController(AppContext &context, QObject *parent = nullptr);

    int numberOfRows(TableView *) override { return int(templates.size()) + 2; }
    TableViewCell *cellForRow(TableView *table, int row) override;
    void depositeValuesChanged(const QString &minBalance, const QString &depositeVal, bool isActive) override;

    // Set by the opener.
    std::optional<CardItem> card;
    std::optional<Deposite> autoDeposite;
    QList<DepositeTemplate> templates;
    int currentTemplate = -1;

    QString minBalance;
    QString depositeVal;
    bool isActive = false;

    TableView *tableView;
    ActivityIndicator *loading;

protected:
    void viewDidLoad() override;

private:
    void selectRow(int row);
    void confirm();
    void save();
    void setSaving(bool saving);

    bool m_saving = false;
};
