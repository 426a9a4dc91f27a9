#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// One chip in the cards list: its name, number, balance and a picture that tells a
// blocked chip from a working one.
class CardTable2ViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *lblCardName MEMBER lblCardName CONSTANT)
    Q_PROPERTY(Label *lblNumber MEMBER lblNumber CONSTANT)
    Q_PROPERTY(Label *lblBalance MEMBER lblBalance CONSTANT)
    Q_PROPERTY(ImageView *imageNfcCheap MEMBER imageNfcCheap CONSTANT)
    Q_PROPERTY(Label *lblSeparator MEMBER lblSeparator CONSTANT)
public:
    CardTable2ViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *lblCardName;
    Label *lblNumber;
    Label *lblBalance;
    ImageView *imageNfcCheap;
    Label *lblSeparator;
};
