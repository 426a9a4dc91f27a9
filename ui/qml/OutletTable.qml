import QtQuick
import QtQuick.Controls

// A table outlet. Rows are the controller's display values; a row shows its "title",
// "subtitle" and "detail" values unless the screen brings its own delegate.
ListView {
    id: table
    property var outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    clip: true
    model: outlet ? outlet.rows : []
    delegate: ItemDelegate {
        objectName: (table.outlet ? table.outlet.name : "") + "_row" + index
        width: ListView.view ? ListView.view.width : 0
        text: modelData.title !== undefined ? modelData.title : ""
        contentItem: Column {
            spacing: 2
            Label { text: modelData.title !== undefined ? modelData.title : ""; font.bold: true }
            Label { text: modelData.subtitle !== undefined ? modelData.subtitle : ""; visible: text.length > 0; opacity: 0.7 }
            Label { text: modelData.detail !== undefined ? modelData.detail : ""; visible: text.length > 0 }
        }
        onClicked: table.outlet.selectRow(index)
        onPressAndHold: {
            const titles = table.outlet.swipeActionTitles(index)
            if (titles.length > 0)
                table.outlet.triggerSwipeAction(index, 0)
        }
    }
}
