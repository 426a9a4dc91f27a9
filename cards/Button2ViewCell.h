#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// An action row of the status tab: a picture and what the row does.
class Button2ViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(ImageView *img MEMBER img CONSTANT)
    Q_PROPERTY(Label *labelText MEMBER labelText CONSTANT)
public:
    Button2ViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    ImageView *img;
    Label *labelText;
};
