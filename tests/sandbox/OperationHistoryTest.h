#pragma once

#include <QObject>

// The history answer and the spending totals as the sandbox works them out from each
// chip's ordered ledger, against the plain way: every operation of every chip filtered
// by its day in the zone, sorted, turned into QJsonObjects, and summed anew.
class OperationHistoryTest : public QObject
{
    Q_OBJECT
private slots:
    void historyMatchesThePlainAnswer_data();
    void historyMatchesThePlainAnswer();
    void spendingTotalsMatchThePlainSums_data();
    void spendingTotalsMatchThePlainSums();
};
