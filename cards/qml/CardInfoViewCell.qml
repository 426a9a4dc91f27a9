import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The chip's header: the balance in large type, its number and validity, its picture.
Item {
    id: row
    required property CardInfoViewCell cell
    implicitHeight: 156

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    CardView {
        anchors.fill: parent
        anchors.margins: 12
        anchors.bottomMargin: 6
        radius: 12
        RowLayout {
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: "Баланс"
                    color: Theme.secondaryText
                    font.pixelSize: 13
                }
                OutletLabel {
                    outlet: row.cell.lblBalance
                    Layout.fillWidth: true
                    font.pixelSize: 32
                    font.bold: true
                    color: Theme.brandBlue
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 18
                }
                OutletLabel {
                    outlet: row.cell.lblNumber
                    Layout.fillWidth: true
                    font.pixelSize: 14
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                OutletLabel {
                    outlet: row.cell.lblDate
                    Layout.fillWidth: true
                    font.pixelSize: 13
                    color: Theme.secondaryText
                }
            }
            OutletImage {
                outlet: row.cell.imageNfcCheap
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                Layout.alignment: Qt.AlignTop
            }
        }
    }
}
