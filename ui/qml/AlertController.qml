import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// An alert over the current screen: title, message and its buttons.
Item {
    id: alert
    property var controller

    Rectangle { anchors.fill: parent; color: "#66000000" }
    Pane {
        objectName: "alert"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 320)
        padding: 20
        background: Rectangle { radius: 14; color: alert.palette.window }
        ColumnLayout {
            width: parent.width
            spacing: 12
            Label {
                objectName: "alertTitle"
                Layout.fillWidth: true
                text: alert.controller ? alert.controller.title : ""
                font.bold: true
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: alert.controller ? alert.controller.message : ""
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            RowLayout {
                Layout.fillWidth: true
                Repeater {
                    model: alert.controller ? alert.controller.buttonTitles : []
                    Button {
                        objectName: "alertButton_" + modelData
                        Layout.fillWidth: true
                        text: modelData
                        flat: true
                        palette.buttonText: alert.controller.buttonStyles[index] === "destructive" ? "#d32f2f" : alert.palette.buttonText
                        onClicked: alert.controller.pressButton(index)
                    }
                }
            }
        }
    }
}
