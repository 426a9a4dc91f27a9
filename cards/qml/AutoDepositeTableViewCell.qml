import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// One rule on a rounded card: the saved card, the threshold and the amount, the last
// run, and its on/off switch.
Item {
    id: row
    required property AutoDepositeTableViewCell cell
    implicitHeight: content.implicitHeight + 2 * Theme.margin + 16

    Rectangle {
        objectName: row.cell.mainView.name
        visible: !row.cell.mainView.hidden
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        radius: row.cell.mainView.cornerRadius
        color: Theme.cardBackground
        border.width: 1
        border.color: "#14000000"

        // The switch sits beside the card's name, so the figures below get the whole width.
        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                OutletLabel {
                    outlet: row.cell.lblCard
                    Layout.fillWidth: true
                    font.pixelSize: 17
                    font.bold: true
                    elide: Text.ElideRight
                }
                OutletButton {
                    outlet: row.cell.btnActive
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: Theme.touchTarget
                    leftPadding: 4
                    rightPadding: 4
                    icon.width: 48
                    icon.height: 26
                    flat: true
                    AccessibleInfo { name: row.cell.btnActive.selected ? "Включено" : "Выключено" }
                }
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 4
                Label { text: "Если баланс ниже, ₽"; color: Theme.secondaryText; font.pixelSize: 13 }
                OutletLabel { outlet: row.cell.lblBalanceMin; font.pixelSize: 15; Layout.fillWidth: true; elide: Text.ElideRight }
                Label { text: "Пополнить на, ₽"; color: Theme.secondaryText; font.pixelSize: 13 }
                OutletLabel { outlet: row.cell.lblDeposite; font.pixelSize: 15; Layout.fillWidth: true; elide: Text.ElideRight }
                Label { text: "Последнее пополнение"; color: Theme.secondaryText; font.pixelSize: 13 }
                OutletLabel { outlet: row.cell.lblLastDeposite; font.pixelSize: 15; Layout.fillWidth: true; elide: Text.ElideRight }
            }
        }
    }
}
