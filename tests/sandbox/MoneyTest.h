#pragma once

#include <QObject>

// Money movements: fee quotes, payments, top-ups (saved card and the card page),
// purchases with limits, automatic top-ups.
class MoneyTest : public QObject
{
    Q_OBJECT
private slots:
    void feeIsQuoted();
    void paymentDebitsTheChip();
    void paymentsAreRefused_data();
    void paymentsAreRefused();
    void savedCardTopUpCreditsTheChip();
    void cardPageTopUpCreditsAndSavesTheCard();
    void cardPageRefusesBadCardData();
    void purchasesRespectLimitsAndTriggerRules();
};
