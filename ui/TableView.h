#pragma once

#include "Outlets.h"

#include <QVariantList>
#include <functional>

// A list of rows. The screen hands over each row's display values; the view draws them
// with the row style the screen names.
class TableView : public View {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString rowStyle READ rowStyle WRITE setRowStyle NOTIFY changed)
public:
    struct SwipeAction {
        QString title;
        QString style; // "destructive" or "normal"
    };

    using View::View;
    QString kind() const override { return QStringLiteral("table"); }

    QVariantList rows() const { return m_rows; }
    void setRows(const QVariantList &rows);
    int rowCount() const { return int(m_rows.size()); }
    QString rowStyle() const { return m_style; }
    void setRowStyle(const QString &style) { update(m_style, style); }

    // Which actions a row offers on a swipe to the left; none by default.
    void setSwipeActions(std::function<QList<SwipeAction>(int row)> provider) { m_swipe = std::move(provider); }
    Q_INVOKABLE QStringList swipeActionTitles(int row) const;

    Q_INVOKABLE bool selectRow(int row);
    Q_INVOKABLE bool triggerSwipeAction(int row, int action);

signals:
    void rowSelected(int row);
    void swipeActionTriggered(int row, int action);

private:
    QVariantList m_rows;
    QString m_style;
    std::function<QList<SwipeAction>(int)> m_swipe;
};
