import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Settings

// The services: one card that explains sending money to the own phone, and its button.
Item {
    id: screen
    required property ServicesViewController controller

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.margin }
        height: content.implicitHeight + 2 * Theme.margin
        radius: 12
        color: Theme.groupedBackground

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.margin }
            spacing: 10
            Label {
                text: "Перевод денег"
                font.pixelSize: 20
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
                text: "Деньги со счёта NFC-чипа поступят на номер телефона, к которому привязана учётная запись. "
                    + "Перед переводом мы покажем комиссию."
            }
            OutletButton {
                outlet: screen.controller.btnSend
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
        }
    }
}
