import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The SMS code: where it was sent, the field, the hint on a refused code, the button.
Item {
    id: screen
    property var controller

    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        OutletLabel {
            outlet: screen.controller.outlet("lblTitle")
            Layout.fillWidth: true
            font.pixelSize: 17
        }
        OutletField {
            outlet: screen.controller.outlet("editCode")
            Layout.fillWidth: true
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
        }
        OutletLabel {
            outlet: screen.controller.outlet("lblErrorText")
            Layout.fillWidth: true
            color: "#d32f2f"
        }
        OutletActivity {
            outlet: screen.controller.outlet("loading")
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.outlet("btnNext")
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
