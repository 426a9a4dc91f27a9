import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The latest operation: what it was and when on the left, the amount on the right.
Item {
    id: row
    required property LastTrViewCell cell
    implicitHeight: 112

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    CardView {
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: 12
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Последняя операция"
                    font.pixelSize: 16
                    font.bold: true
                    Layout.fillWidth: true
                }
                Label {
                    text: "История ›"
                    color: Theme.brandBlue
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    OutletLabel {
                        outlet: row.cell.labelLastOper
                        Layout.fillWidth: true
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                    OutletLabel {
                        outlet: row.cell.labelDateLastOper
                        font.pixelSize: 13
                        color: Theme.secondaryText
                    }
                }
                OutletLabel {
                    outlet: row.cell.labelValLastOper
                    font.pixelSize: 17
                    font.bold: true
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
}
