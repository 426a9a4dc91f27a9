import QtQuick
import QtQuick.Controls
import Murvo.Ui

// A table outlet: one row per cell of the controller's model. Rows are the cells' own
// views (TableCell by default, or the screen's DelegateChooser); delegates are reused
// while scrolling, and the list keeps its place when rows change.
ListView {
    id: table
    property TableOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.userInteractionEnabled : false
    clip: true
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    model: outlet ? outlet.model : null
    keyNavigationEnabled: true
    focus: true
    ScrollBar.vertical: ScrollBar {}
    delegate: TableCell {}

    // Arrow keys move through the rows, the wheel scrolls; Enter selects the current row.
    Keys.onReturnPressed: if (table.outlet && table.currentIndex >= 0) table.outlet.selectRow(table.currentIndex)
    Keys.onEnterPressed: if (table.outlet && table.currentIndex >= 0) table.outlet.selectRow(table.currentIndex)
}
