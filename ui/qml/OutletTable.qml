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
    activeFocusOnTab: true
    ScrollBar.vertical: ScrollBar {}
    delegate: TableCell {}

    // The wheel scrolls; once the list has the focus (a tap on a row, or Tab) the arrow
    // keys move through the rows, Page Up and Page Down turn a page, Home and End go to
    // the ends, and Enter selects the current row. Without a current row Enter goes on
    // to the window (the screen's main button).
    Keys.onReturnPressed: function(event) { event.accepted = table.selectCurrent() }
    Keys.onEnterPressed: function(event) { event.accepted = table.selectCurrent() }
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_PageDown)
            table.turnPage(1)
        else if (event.key === Qt.Key_PageUp)
            table.turnPage(-1)
        else if (event.key === Qt.Key_Home)
            table.goToRow(0)
        else if (event.key === Qt.Key_End)
            table.goToRow(table.count - 1)
        else
            return
        event.accepted = true
    }

    function selectCurrent() {
        if (!outlet || currentIndex < 0)
            return false
        outlet.selectRow(currentIndex)
        return true
    }
    function goToRow(row) {
        if (row < 0)
            return
        currentIndex = row
        positionViewAtIndex(row, ListView.Contain)
    }
    function turnPage(pages) {
        const top = originY
        const bottom = Math.max(originY, originY + contentHeight - height)
        contentY = Math.max(top, Math.min(bottom, contentY + pages * height))
        // The current row follows onto the new page, so the list does not scroll back.
        const row = indexAt(width / 2, pages > 0 ? contentY + height - 1 : contentY + 1)
        if (row >= 0)
            currentIndex = row
    }
}
