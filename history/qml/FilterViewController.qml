import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.History

// The filter form: which operations, from which day to which, and the three answers.
Item {
    id: screen
    required property FilterViewController controller

    // A kind of operations: a check box and its name; selected = listed.
    component CheckButton: OutletButton {
        id: check
        flat: true
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 12
            Image {
                source: check.outlet && check.outlet.selected ? "image://assets/checkOn" : "image://assets/checkOff"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                sourceSize.width: 48
                sourceSize.height: 48
            }
            Label {
                text: check.text
                font.pixelSize: 16
                color: Theme.text
                Layout.fillWidth: true
            }
        }
        background: Rectangle {
            implicitHeight: Theme.touchTarget
            radius: 8
            color: check.down ? Theme.highlight : "transparent"
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    // A tap on the form closes the keyboard; the controls still get their taps.
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            text: screen.controller.title
            font.pixelSize: 22
            font.bold: true
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: "Показывать"
            color: Theme.secondaryText
            Layout.topMargin: 8
        }
        CheckButton { outlet: screen.controller.btnPlus }
        CheckButton { outlet: screen.controller.btnMinus }
        Label {
            text: "Период"
            color: Theme.secondaryText
            Layout.topMargin: 8
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label { text: "С"; Layout.preferredWidth: 28 }
            OutletField {
                outlet: screen.controller.startDate
                Layout.fillWidth: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label { text: "По"; Layout.preferredWidth: 28 }
            OutletField {
                outlet: screen.controller.finishDate
                Layout.fillWidth: true
            }
        }
        OutletButton {
            outlet: screen.controller.btnReset
            flat: true
            Layout.alignment: Qt.AlignLeft
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutletButton {
                outlet: screen.controller.btnNo
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
            OutletButton {
                outlet: screen.controller.btnYes
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
        }
    }
}
