#pragma once

#include "OutletOwner.h"

// One row of a table: it owns its outlets like a screen does and is drawn by the QML file
// named after its class. The screen makes it through the table for a reuse identifier
// and fills its outlets.
class TableViewCell : public OutletOwner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("cells are made by tables")
    Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier CONSTANT)
    Q_PROPERTY(bool selectionHighlight READ selectionHighlight WRITE setSelectionHighlight NOTIFY selectionHighlightChanged)
public:
    explicit TableViewCell(const QString &reuseIdentifier, QObject *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }

    // Whether a touch on the row lights it up; on by default, as on the platform.
    bool selectionHighlight() const { return m_highlight; }
    void setSelectionHighlight(bool on);

    // Called once, after the table made the cell and before the screen fills it.
    virtual void awakeFromNib() {}

signals:
    void selectionHighlightChanged();

private:
    QString m_reuseIdentifier;
    bool m_highlight = true;
};
