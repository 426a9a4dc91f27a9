import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// A chip: its picture, name and grouped number on the left, the balance large on the
// right, a thin line under it.
Item {
    id: row
    required property CardTable2ViewCell cell
    implicitHeight: Math.max(84, content.implicitHeight + 24)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        spacing: 12
        OutletImage {
            outlet: row.cell.imageNfcCheap
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            OutletLabel {
                outlet: row.cell.lblCardName
                Layout.fillWidth: true
                font.pixelSize: 17
                font.bold: true
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            OutletLabel {
                outlet: row.cell.lblNumber
                Layout.fillWidth: true
                font.pixelSize: 13
                color: Theme.secondaryText
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }
        OutletLabel {
            outlet: row.cell.lblBalance
            font.pixelSize: 20
            font.bold: true
            color: Theme.brandBlue
            wrapMode: Text.NoWrap
        }
    }
    OutletLabel {
        outlet: row.cell.lblSeparator
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.margin + 64
        anchors.bottom: parent.bottom
        height: 1
        padding: 0
        background: Rectangle { color: Theme.separator }
    }
}
