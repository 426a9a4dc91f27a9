/*
 * Declares a QtTest object whose private slots each run as one test case; each slot ending in
 * _data fills the table of rows that QtTest feeds to the slot of the same name without that
 * suffix, which then runs once per row.
 */
#pragma once

#include <QObject>

// The application server's data endpoints: what they answer and what they change.
class ApiBehaviourTest : public QObject
{
    Q_OBJECT
private slots:
    void cardsOfTheDemoAccount();
    void limitsAreSetAndRemoved();
    void operationsByChipAndDates_data();
    void operationsByChipAndDates();
    void demoMonthShowsEveryCase();
    void rulesAreAddedEditedSwitchedDeleted();
    void savedCardIsDeleted();
    void chipIsAddedAfterItsCode();
    void wrongCodesAreRefused_data();
    void wrongCodesAreRefused();
    void wrongCodesUseTheCodeUp_data();
    void wrongCodesUseTheCodeUp();
    void chipIsBlocked();
    void accountLookupAndRegistration_data();
    void accountLookupAndRegistration();
    void otherAccountsDataIsRefused_data();
    void otherAccountsDataIsRefused();
    void badInputGetsErrorBodies_data();
    void badInputGetsErrorBodies();
};
