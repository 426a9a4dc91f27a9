#pragma once

#include "Outlets.h"
#include "TableViewCell.h"
#include "TextField.h"

class AddDepositeViewCellDelegate;

// The input row of the automatic top-up form: the balance threshold, the amount (whole
// roubles, digits only) and whether the rule is on.
class AddDepositeViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(TextField *minBalance MEMBER minBalance CONSTANT)
    Q_PROPERTY(TextField *depositeVal MEMBER depositeVal CONSTANT)
    Q_PROPERTY(Button *btnActive MEMBER btnActive CONSTANT)
public:
    AddDepositeViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    TextField *minBalance;
    TextField *depositeVal;
    Button *btnActive;
    AddDepositeViewCellDelegate *delegate = nullptr;

    void setActive(bool on);

public slots:
    void onActive();

private:
    void report();
};
