import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: screen
    property var controller

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        OutletImage {
            outlet: screen.controller.outlet("image")
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 160
            Layout.preferredHeight: 160
        }
        OutletLabel {
            outlet: screen.controller.outlet("lblTitle")
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 22
            font.bold: true
        }
        OutletLabel {
            outlet: screen.controller.outlet("lblMessage")
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
