import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The phone number: "+7" in front of the masked field, the hint below it, the button.
Item {
    id: screen
    required property InputNumberViewController controller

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
                outlet: screen.controller.editPhoneNumber
                Layout.fillWidth: true
                font.pixelSize: 20
            }
        }
        OutletLabel {
            outlet: screen.controller.errorText
            Layout.fillWidth: true
            color: "#d32f2f"
        }
        OutletActivity {
            outlet: screen.controller.loading
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnLogin
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
        OutletButton {
            outlet: screen.controller.btnBack
            flat: true
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
