#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// A bank card saved at the service, in the top-up screen's list: its name.
class SavedCard2ViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *cardName MEMBER cardName CONSTANT)
public:
    SavedCard2ViewCell(const QString &identifier, QObject *parent);

    Label *cardName;
};
