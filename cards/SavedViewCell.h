#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// A saved bank card to choose in the automatic top-up form, one choice at a time.
class SavedViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *cardName MEMBER cardName CONSTANT)
    Q_PROPERTY(Button *btnSelect MEMBER btnSelect CONSTANT)
public:
    SavedViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *cardName;
    Button *btnSelect;
};
