/*
 * Stores a cell's reuse identifier and toggles its selection highlight, signalling only on a real
 * change.
 */
#include "TableViewCell.h"

TableViewCell::TableViewCell(const QString &reuseIdentifier, QObject *parent)
    : OutletOwner(parent), m_reuseIdentifier(reuseIdentifier)
{
}

void TableViewCell::setSelectionHighlight(bool on)
{
    if (m_highlight == on)
        return;
    m_highlight = on;
    emit selectionHighlightChanged();
}
