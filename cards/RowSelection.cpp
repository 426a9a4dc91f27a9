/*
 * Does nothing unless the cell's parent is a TableView.
 */
#include "RowSelection.h"

#include "TableView.h"
#include "TableViewCell.h"

void selectRowOf(TableViewCell *cell)
{
    if (auto *table = qobject_cast<TableView *>(cell ? cell->parent() : nullptr))
        table->selectRow(table->rowOf(cell));
}
