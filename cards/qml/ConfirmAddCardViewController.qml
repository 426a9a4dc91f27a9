import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The SMS code: where it went, the field, the confirm button and the wait.
Item {
    id: screen
    required property ConfirmAddCardViewController controller

    // A tap outside the field closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        OutletLabel {
            outlet: screen.controller.lblCodeSent
            Layout.fillWidth: true
            font.pixelSize: 16
        }
        OutletField {
            outlet: screen.controller.editCode
            Layout.fillWidth: true
            font.pixelSize: 20
        }
        OutletActivity {
            outlet: screen.controller.loading
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnConfirm
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
    }
}
