import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The scan area on top (its picture and label open the camera), the barcode and the name
// below it, cancel and add at the bottom; the column keeps clear of the keyboard.
Item {
    id: screen
    required property AddCard2ViewController controller
    readonly property ScrollOutlet scrollState: controller.scrollView

    // The keyboard's coming and going is passed on; the screen decides the insets.
    Connections {
        target: Qt.inputMethod
        function onVisibleChanged() { screen.controller.keyboardVisibilityChanged() }
    }

    ScrollView {
        id: scroller
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        bottomPadding: screen.scrollState ? screen.scrollState.bottomInset : 0

        // A tap outside the fields closes the keyboard.
        MouseArea {
            width: scroller.availableWidth
            height: Math.max(column.implicitHeight + 48, scroller.availableHeight)
            onClicked: screen.controller.endEditing()

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12

                Item {
                    objectName: "constraintPushHeight"
                    Layout.fillWidth: true
                    Layout.preferredHeight: pushLabel.implicitHeight + screen.controller.scanAreaExtra

                    OutletImage {
                        outlet: screen.controller.imageMakeScan
                        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                        width: 96
                        height: 72
                        AccessibleInfo { name: "Сканировать штрих-код" }
                    }
                    OutletLabel {
                        id: pushLabel
                        outlet: screen.controller.lblPush2Scan
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 6 }
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 15
                    }
                }

                Label { text: "Штрих-код NFC-чипа"; color: Theme.secondaryText }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    OutletField {
                        outlet: screen.controller.editBarCode
                        Layout.fillWidth: true
                        font.pixelSize: 18
                    }
                    OutletImage {
                        outlet: screen.controller.imageMakeScanSmall
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                    }
                }

                Label { text: "Название NFC-чипа"; color: Theme.secondaryText }
                OutletField {
                    outlet: screen.controller.editCardName
                    Layout.fillWidth: true
                    font.pixelSize: 18
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    spacing: 12
                    OutletButton {
                        outlet: screen.controller.btnCancel
                        Layout.fillWidth: true
                        Layout.preferredHeight: screen.controller.buttonHeight
                    }
                    OutletButton {
                        outlet: screen.controller.btnAdd
                        Layout.fillWidth: true
                        Layout.preferredHeight: screen.controller.buttonHeight
                    }
                }
            }
        }
    }
}
