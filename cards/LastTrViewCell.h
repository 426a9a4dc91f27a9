/*
 * Declares a table cell made only of three label outlets, which the screen that dequeues it fills
 * in.
 */
#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// The latest operation of the month: what, how much, when.
class LastTrViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *labelLastOper MEMBER labelLastOper CONSTANT)
    Q_PROPERTY(Label *labelValLastOper MEMBER labelValLastOper CONSTANT)
    Q_PROPERTY(Label *labelDateLastOper MEMBER labelDateLastOper CONSTANT)
public:
    LastTrViewCell(const QString &identifier, QObject *parent);
    // Turned off as soon as the cell is loaded, so tapping the row leaves no highlight.
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *labelLastOper;
    Label *labelValLastOper;
    Label *labelDateLastOper;
};
