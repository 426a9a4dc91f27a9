import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Payments

// A chip to send from: name and number on the left, the balance on the right, a lock
// over the balance when the chip is blocked.
Item {
    id: row
    required property CardTableViewCell cell
    implicitHeight: 72

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: 10
        color: Theme.groupedBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                OutletLabel {
                    outlet: row.cell.labelName
                    Layout.fillWidth: true
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                    wrapMode: Text.NoWrap
                }
                OutletLabel {
                    outlet: row.cell.labelNumber
                    Layout.fillWidth: true
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    wrapMode: Text.NoWrap
                }
            }
            OutletImage {
                outlet: row.cell.imageBlock
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
            }
            OutletLabel {
                outlet: row.cell.labelBalance
                font.pixelSize: 17
                font.bold: true
                wrapMode: Text.NoWrap
            }
        }
    }
}
