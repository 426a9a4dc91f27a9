import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The doorway to sign-in: a short explanation and one button.
Item {
    id: screen
    required property PreRegistrationViewController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 20

        Item { Layout.fillHeight: true }
        OutletLabel {
            outlet: screen.controller.lblText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 17
        }
        OutletButton {
            outlet: screen.controller.btnNext
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnBack
            flat: true
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
