import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Shell

Item {
    id: screen
    required property ErrorViewController controller

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        OutletImage {
            outlet: screen.controller.image
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 160
            Layout.preferredHeight: 160
        }
        OutletLabel {
            outlet: screen.controller.lblTitle
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 22
            font.bold: true
        }
        OutletLabel {
            outlet: screen.controller.lblMessage
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
