/*
 * Declares the history row cell: three labels exposed to QML as constant properties, set up as
 * outlets by the constructor and filled by the history screen.
 */
#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// One operation of the history: where, how much, when.
class Operation2ViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *lblOperationPlace MEMBER lblOperationPlace CONSTANT)
    Q_PROPERTY(Label *lblOperationVal MEMBER lblOperationVal CONSTANT)
    Q_PROPERTY(Label *lblOperationDate MEMBER lblOperationDate CONSTANT)
public:
    Operation2ViewCell(const QString &identifier, QObject *parent);
    // Tapping a row gives no visual highlight.
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *lblOperationPlace;
    Label *lblOperationVal;
    Label *lblOperationDate;
};
