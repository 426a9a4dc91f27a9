/*
 * Declares the two cell kinds the sample list registers: a text row with title and detail labels,
 * and a button row that turns selection highlighting off. Each outlet is created in the
 * constructor through addOutlet, under the name QML looks it up by.
 */
#pragma once

#include "Outlets.h"
#include "TableViewCell.h"

// Two kinds of rows for the toolkit's own tests: a text row and a button row.
class SampleTextViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *lblTitle MEMBER lblTitle CONSTANT)
    Q_PROPERTY(Label *lblDetail MEMBER lblDetail CONSTANT)
public:
    SampleTextViewCell(const QString &identifier, QObject *parent)
        : TableViewCell(identifier, parent),
          lblTitle(addOutlet<Label>(QStringLiteral("lblTitle"))),
          lblDetail(addOutlet<Label>(QStringLiteral("lblDetail")))
    {
    }
    void awakeFromNib() override { ++awakened; }

    Label *lblTitle;
    Label *lblDetail;
    // Counts awakeFromNib calls, so tests can check that a cell is awakened exactly once.
    int awakened = 0;
};

class SampleButtonViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Button *btn MEMBER btn CONSTANT)
public:
    SampleButtonViewCell(const QString &identifier, QObject *parent)
        : TableViewCell(identifier, parent), btn(addOutlet<Button>(QStringLiteral("btn")))
    {
        setSelectionHighlight(false);
    }
    Button *btn;
};
