#pragma once

#include "LoadPhase.h"
#include "Outlets.h"
#include "Records.h"
#include "ServicesViewControllerDelegate.h"
#include "TableView.h"
#include "ViewController.h"

// The chips of the account on the first tab, reloaded whenever the tab appears and
// whenever the app returns to the foreground, with a last row that adds a chip.
class CardsViewController : public ViewController, public TableViewDataSource, public ServicesViewControllerDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loadingIndicator MEMBER loadingIndicator CONSTANT)
    Q_PROPERTY(Label *errorText MEMBER errorText CONSTANT)
public:
    using Phase = LoadPhase;

    explicit CardsViewController(AppContext &context, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }

    // ServicesViewControllerDelegate: the chips as they stand.
    QList<CardItem> cardsItems() const override { return m_cardsItems; }

    int numberOfRows(TableView *) override { return int(m_cardsItems.size()) + 1; }
    TableViewCell *cellForRow(TableView *table, int row) override;

    TableView *tableView;
    ActivityIndicator *loadingIndicator;
    Label *errorText;

public slots:
    void loadCards();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setPhase(Phase phase);
    void selectRow(int row);
    void reportAccountOnce(qsizetype count);

    QList<CardItem> m_cardsItems;
    Phase m_phase = Phase::List;
};
