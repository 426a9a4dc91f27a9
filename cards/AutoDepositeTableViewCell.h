#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// One automatic top-up rule: the saved card it charges, the balance below which it runs,
// the amount, its last run and whether it is on. The toggle stands for the row.
class AutoDepositeTableViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(View *mainView MEMBER mainView CONSTANT)
    Q_PROPERTY(Label *lblCard MEMBER lblCard CONSTANT)
    Q_PROPERTY(Label *lblBalanceMin MEMBER lblBalanceMin CONSTANT)
    Q_PROPERTY(Label *lblDeposite MEMBER lblDeposite CONSTANT)
    Q_PROPERTY(Label *lblLastDeposite MEMBER lblLastDeposite CONSTANT)
    Q_PROPERTY(Button *btnActive MEMBER btnActive CONSTANT)
public:
    AutoDepositeTableViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override;

    View *mainView;
    Label *lblCard;
    Label *lblBalanceMin;
    Label *lblDeposite;
    Label *lblLastDeposite;
    Button *btnActive;
};
