import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The phone number: "+7" in front of the masked field, the hint below it, the button.
Item {
    id: screen
    property var controller

    // A tap outside the field closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: "Введите номер мобильного телефона"
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: "+7"
                font.pixelSize: 20
            }
            OutletField {
                outlet: screen.controller.outlet("editPhoneNumber")
                Layout.fillWidth: true
                font.pixelSize: 20
            }
        }
        OutletLabel {
            outlet: screen.controller.outlet("errorText")
            Layout.fillWidth: true
            color: "#d32f2f"
        }
        OutletActivity {
            outlet: screen.controller.outlet("loading")
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.outlet("btnLogin")
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
        OutletButton {
            outlet: screen.controller.outlet("btnBack")
            flat: true
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
