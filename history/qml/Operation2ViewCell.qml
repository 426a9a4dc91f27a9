import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.History

// One operation: where and when on the left, the coloured amount on the right.
Item {
    id: row
    required property Operation2ViewCell cell
    implicitHeight: 68

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            OutletLabel {
                outlet: row.cell.lblOperationPlace
                Layout.fillWidth: true
                font.pixelSize: 16
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            OutletLabel {
                outlet: row.cell.lblOperationDate
                font.pixelSize: 13
                color: Theme.secondaryText
            }
        }
        OutletLabel {
            outlet: row.cell.lblOperationVal
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.NoWrap
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.margin
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.separator
    }
}
