import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// Two rows, day and month: a check box that switches the limit and its amount in
// roubles. A tap outside the fields ends editing.
Item {
    id: screen
    required property CardTabLimitsViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }
    CardView {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        height: rows.implicitHeight + 2 * Theme.margin
        radius: 12
        ColumnLayout {
            id: rows
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 12
            Label {
                text: "Лимиты расходов"
                font.pixelSize: 17
                font.bold: true
                color: Theme.text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                OutletButton {
                    outlet: screen.controller.btnDay
                    Layout.preferredWidth: 150
                    icon.width: 24
                    icon.height: 24
                    flat: true
                }
                OutletField {
                    outlet: screen.controller.dayLimit
                    Layout.fillWidth: true
                    horizontalAlignment: TextInput.AlignRight
                }
                Label { text: "₽"; font.pixelSize: 17; color: Theme.text }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                OutletButton {
                    outlet: screen.controller.btnMonth
                    Layout.preferredWidth: 150
                    icon.width: 24
                    icon.height: 24
                    flat: true
                }
                OutletField {
                    outlet: screen.controller.monthLimit
                    Layout.fillWidth: true
                    horizontalAlignment: TextInput.AlignRight
                }
                Label { text: "₽"; font.pixelSize: 17; color: Theme.text }
            }
            Label {
                Layout.fillWidth: true
                text: "Расходы сверх лимита будут отклонены. 0 — без лимита."
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: Theme.secondaryText
            }
        }
    }
}
