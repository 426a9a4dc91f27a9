#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// A chip to send money from: its name, grouped number, balance and a lock when blocked.
class CardTableViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *labelName MEMBER labelName CONSTANT)
    Q_PROPERTY(Label *labelNumber MEMBER labelNumber CONSTANT)
    Q_PROPERTY(Label *labelBalance MEMBER labelBalance CONSTANT)
    Q_PROPERTY(ImageView *imageBlock MEMBER imageBlock CONSTANT)
public:
    CardTableViewCell(const QString &identifier, QObject *parent);

    Label *labelName;
    Label *labelNumber;
    Label *labelBalance;
    ImageView *imageBlock;
};
