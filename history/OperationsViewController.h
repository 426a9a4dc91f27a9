#pragma once

#include "FilterViewControllerDelegate.h"
#include "LoadPhase.h"
#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "ViewController.h"

// A chip's operations over a range of days, all of them or only money in or out, in the
// order the backend sends them. The filter form picks the kind and the days.
class OperationsViewController : public ViewController, public TableViewDataSource, public FilterViewControllerDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(Label *lblError MEMBER lblError CONSTANT)
    Q_PROPERTY(Button *btnFilter MEMBER btnFilter CONSTANT)
public:
    using Phase = LoadPhase;

    // The range starts as the last 31 days up to two days ahead, all operations.
    OperationsViewController(AppContext &context, const CardItem &card, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }

    int numberOfRows(TableView *) override { return int(filteredOperations.size()); }
    TableViewCell *cellForRow(TableView *table, int row) override;

    void applyFilter(OperationsFilter kind, const std::optional<QString> &start,
                     const std::optional<QString> &finish) override;

    const CardItem card;
    OperationsFilter filterType = OperationsFilter::none;
    QString startDate;
    QString finishDate;
    QList<Operation> filteredOperations;
    const QString cellOperationReuseIdentifier = QStringLiteral("cellOperation");

    TableView *tableView;
    ActivityIndicator *loading;
    Label *lblError;
    Button *btnFilter;

public slots:
    void loadOperations();
    void openFilter();

protected:
    void viewDidLoad() override;

private:
    void setPhase(Phase phase);
    void showOperations(const QList<Operation> &operations);

    Phase m_phase = Phase::Loading;
    // Only the newest load is shown: an older answer that comes late is dropped.
    quint64 m_load = 0;
};
