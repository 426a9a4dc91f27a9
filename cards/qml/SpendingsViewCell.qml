import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// Spent today and this month in large figures, each with its limit and a bar.
Item {
    id: row
    required property SpendingsViewCell cell
    implicitHeight: 196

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
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Потрачено сегодня"
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    Layout.fillWidth: true
                }
                Label {
                    text: "Лимит:"
                    color: Theme.secondaryText
                    font.pixelSize: 13
                }
                OutletLabel {
                    outlet: row.cell.labelTodayLimit
                    font.pixelSize: 13
                    color: Theme.secondaryText
                }
            }
            OutletLabel {
                outlet: row.cell.labelToday
                font.pixelSize: 22
                font.bold: true
            }
            OutletProgress {
                outlet: row.cell.progressToday
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 4 }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Потрачено в этом месяце"
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    Layout.fillWidth: true
                }
                Label {
                    text: "Лимит:"
                    color: Theme.secondaryText
                    font.pixelSize: 13
                }
                OutletLabel {
                    outlet: row.cell.labelMountlyLimit
                    font.pixelSize: 13
                    color: Theme.secondaryText
                }
            }
            OutletLabel {
                outlet: row.cell.labelMountly
                font.pixelSize: 22
                font.bold: true
            }
            OutletProgress {
                outlet: row.cell.progressMountly
                Layout.fillWidth: true
            }
        }
    }
}
