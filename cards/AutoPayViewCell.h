#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// The chip's active automatic top-up rule: how much, below which balance.
class AutoPayViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *labelPaynmentValue MEMBER labelPaynmentValue CONSTANT)
    Q_PROPERTY(Label *labelLimit MEMBER labelLimit CONSTANT)
public:
    // What the labels show while no active rule is known.
    static inline const QString noRuleText = QStringLiteral("-");

    AutoPayViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override { setSelectionHighlight(false); }

    Label *labelPaynmentValue;
    Label *labelLimit;
};
