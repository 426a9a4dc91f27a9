/*
 * Declares the table cell for the card row. Its four outlets are exposed to QML as constant
 * properties that point at the widgets found by name in the constructor. Once the cell is loaded,
 * awakeFromNib switches off its selection highlight.
 */
#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// The overview's header: balance, number, validity and the chip's picture.
class CardInfoViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *lblBalance MEMBER lblBalance CONSTANT)
    Q_PROPERTY(Label *lblNumber MEMBER lblNumber CONSTANT)
    Q_PROPERTY(Label *lblDate MEMBER lblDate CONSTANT)
    Q_PROPERTY(ImageView *imageNfcCheap MEMBER imageNfcCheap CONSTANT)
public:
    CardInfoViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *lblBalance;
    Label *lblNumber;
    Label *lblDate;
    ImageView *imageNfcCheap;
};
