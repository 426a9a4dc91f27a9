#pragma once

class TableViewCell;

// A control inside a row that stands for the row: pressing it selects the row, so the
// screen handles it where it handles every other selection.
void selectRowOf(TableViewCell *cell);
