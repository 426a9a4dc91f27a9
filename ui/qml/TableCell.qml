import QtQuick
import QtQuick.Controls
import Murvo.Ui

// One row: the cell's own view (the QML file named after its class) inside a row that
// lights up when touched (unless the cell says not to), reports a tap as a selection and
// reveals the row's swipe actions on a swipe to the left, with the mouse as with a finger.
SwipeDelegate {
    id: row
    required property TableViewCell cell
    required property int index
    required property var swipeActions
    required property TableOutlet table
    // Rows may be given a fixed height; by default the cell's view decides.
    property real rowHeight: body.status === Loader.Ready ? body.implicitHeight : 44
    property TableViewCell attachedCell: null

    objectName: (table ? table.name : "table") + "_row" + index
    width: ListView.view ? ListView.view.width : implicitWidth
    height: rowHeight
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    hoverEnabled: true
    swipe.enabled: swipeActions.length > 0
    AccessibleInfo { role: Accessible.ListItem }

    background: Rectangle {
        color: row.cell && row.cell.selectionHighlight && (row.down || row.ListView.isCurrentItem && row.ListView.view.activeFocus)
               ? Theme.highlight : Theme.background
    }

    contentItem: Item {
        implicitHeight: body.status === Loader.Ready ? body.implicitHeight : 44
        Loader {
            id: body
            anchors.fill: parent
        }
    }

    swipe.right: Row {
        anchors.right: parent.right
        height: parent.height
        Component.onCompleted: if (row.table) row.table.adoptRevealedContext(this, row)
        Repeater {
            model: row.swipeActions
            // Touches on a revealed action reach it through the row (SwipeDelegate's
            // attached signals), which owns the gesture.
            delegate: Rectangle {
                id: action
                required property var modelData
                required property int index
                objectName: row.objectName + "_swipe" + index
                width: Math.max(Theme.touchTarget + 16, label.implicitWidth + 24)
                height: row.height
                color: SwipeDelegate.pressed ? Qt.darker(modelData.backgroundColor, 1.1) : modelData.backgroundColor
                AccessibleInfo {
                    role: Accessible.Button
                    name: action.modelData.title.length > 0 ? action.modelData.title : action.modelData.image
                }
                Image {
                    anchors.centerIn: parent
                    visible: action.modelData.image.length > 0
                    source: visible ? "image://assets/" + action.modelData.image : ""
                    width: action.modelData.imageWidth > 0 ? action.modelData.imageWidth : 30
                    height: action.modelData.imageHeight > 0 ? action.modelData.imageHeight : 30
                    sourceSize.width: width * 2
                    sourceSize.height: height * 2
                }
                Label {
                    id: label
                    anchors.centerIn: parent
                    visible: action.modelData.image.length === 0
                    text: action.modelData.title
                    color: "white"
                    font.bold: true
                }
                SwipeDelegate.onClicked: {
                    row.swipe.close()
                    if (row.table)
                        row.table.triggerSwipeAction(row.index, index)
                }
            }
        }
    }

    onClicked: {
        if (swipe.position !== 0) {
            swipe.close()
            return
        }
        // The list takes the keyboard from here on, at this row.
        if (ListView.view) {
            ListView.view.currentIndex = index
            ListView.view.forceActiveFocus()
        }
        if (table)
            table.selectRow(index)
    }

    // The row keeps its cell alive while it shows it; a reused row keeps its view when
    // the new cell is of the same kind.
    function attach() {
        if (attachedCell === cell)
            return
        const previous = attachedCell
        attachedCell = cell
        if (cell)
            cell.viewAttached()
        const url = cell ? ViewCatalog.viewFor(cell) : ""
        if (body.item && cell && ("" + body.source) === ("" + url)) {
            body.item["cell"] = cell
        } else {
            body.source = ""
            if (("" + url).length > 0)
                body.setSource(url, { cell: cell })
        }
        if (previous)
            previous.viewDetached()
    }
    onCellChanged: attach()
    Component.onCompleted: attach()
    Component.onDestruction: if (attachedCell) attachedCell.viewDetached()
    ListView.onPooled: swipe.close()

    Connections {
        target: row.table
        function onReloaded() { row.swipe.close() }
    }
}
