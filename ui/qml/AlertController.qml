import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Murvo.Ui

// An alert over the current screen: title, message and its buttons.
Item {
    id: alert
    required property AlertController controller

    Rectangle { anchors.fill: parent; color: "#66000000" }
    Pane {
        objectName: "alert"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 320)
        padding: 20
        background: Rectangle { radius: 14; color: Theme.background }
        ColumnLayout {
            width: parent.width
            spacing: 12
            Label {
                objectName: "alertTitle"
                Layout.fillWidth: true
                text: alert.controller.title
                visible: text.length > 0
                font.bold: true
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: alert.controller.message
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Repeater {
                    model: alert.controller.buttonTitles
                    Button {
                        required property string modelData
                        required property int index
                        objectName: "alertButton_" + modelData
                        text: modelData
                        flat: true
                        font.capitalization: Font.MixedCase
                        // The Material style draws a button's text in its foreground colour.
                        Material.foreground: alert.controller.buttonStyles[index] === "destructive" ? Theme.danger : Theme.brandBlue
                        font.bold: alert.controller.buttonStyles[index] === "cancel"
                        onClicked: alert.controller.pressButton(index)
                    }
                }
            }
        }
    }
}
