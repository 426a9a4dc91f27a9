/*
 * Declares the spendings cell and exposes each outlet to QML as a constant property, so the layout
 * can bind to it. Tables create the cell; QML cannot.
 */
#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// Spent today and this month, each against its limit with a bar.
class SpendingsViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *labelToday MEMBER labelToday CONSTANT)
    Q_PROPERTY(Label *labelMountly MEMBER labelMountly CONSTANT)
    Q_PROPERTY(Label *labelTodayLimit MEMBER labelTodayLimit CONSTANT)
    Q_PROPERTY(Label *labelMountlyLimit MEMBER labelMountlyLimit CONSTANT)
    Q_PROPERTY(ProgressBar *progressToday MEMBER progressToday CONSTANT)
    Q_PROPERTY(ProgressBar *progressMountly MEMBER progressMountly CONSTANT)
public:
    SpendingsViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override;

    // Each pointer is set once in the constructor from addOutlet and never reassigned, which is
    // what CONSTANT on the properties relies on.
    Label *labelToday;
    Label *labelMountly;
    Label *labelTodayLimit;
    Label *labelMountlyLimit;
    ProgressBar *progressToday;
    ProgressBar *progressMountly;
};
