#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// A row that is one pill-shaped button. Pressing the button selects its row, so the
// screen handles it where it handles every other row.
class ButtonViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Button *btn MEMBER btn CONSTANT)
public:
    // The button's height in the row's layout; its corners are half of it.
    static constexpr double buttonHeight = 48;

    ButtonViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override;

    Button *btn;
};
