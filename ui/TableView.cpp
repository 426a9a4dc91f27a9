#include "TableView.h"

void TableView::setRows(const QVariantList &rows)
{
    m_rows = rows;
    emit changed();
}

QStringList TableView::swipeActionTitles(int row) const
{
    QStringList titles;
    if (m_swipe && row >= 0 && row < rowCount()) {
        for (const SwipeAction &a : m_swipe(row))
            titles << a.title;
    }
    return titles;
}

bool TableView::selectRow(int row)
{
    if (row < 0 || row >= rowCount() || isHidden() || !isUserInteractionEnabled())
        return false;
    emit rowSelected(row);
    return true;
}

bool TableView::triggerSwipeAction(int row, int action)
{
    if (action < 0 || action >= swipeActionTitles(row).size())
        return false;
    emit swipeActionTriggered(row, action);
    return true;
}
