import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The SMS code: where it was sent, the field, the hint on a refused code, the button.
Item {
    id: screen
    required property InputCodeViewController controller

    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        OutletLabel {
            outlet: screen.controller.lblTitle
            Layout.fillWidth: true
            font.pixelSize: 17
        }
        OutletField {
            outlet: screen.controller.editCode
            Layout.fillWidth: true
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
        }
        OutletLabel {
            outlet: screen.controller.lblErrorText
            Layout.fillWidth: true
            color: "#d32f2f"
        }
        OutletActivity {
            outlet: screen.controller.loading
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnNext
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
