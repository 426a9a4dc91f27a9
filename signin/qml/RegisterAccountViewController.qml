import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The new account's details in a scrolling column that keeps clear of the keyboard.
Item {
    id: screen
    property var controller
    readonly property var scrollState: controller ? controller.outlet("scrollView") : null

    // The keyboard's coming and going is passed on; the screen decides the insets.
    Connections {
        target: Qt.inputMethod
        function onVisibleChanged() {
            if (Qt.inputMethod.visible)
                screen.controller.keyboardWillShow(Qt.inputMethod.keyboardRectangle.height)
            else
                screen.controller.keyboardWillHide()
        }
    }

    ScrollView {
        id: scroller
        objectName: "scrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        bottomPadding: screen.scrollState ? screen.scrollState.bottomInset : 0

        MouseArea {
            width: scroller.availableWidth
            height: column.implicitHeight + 48
            onClicked: screen.controller.endEditing()

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12

                Label { text: "Телефон"; opacity: 0.7 }
                OutletField { outlet: screen.controller.outlet("editTel"); Layout.fillWidth: true }
                Label { text: "Фамилия"; opacity: 0.7 }
                OutletField { outlet: screen.controller.outlet("editLastname"); Layout.fillWidth: true }
                Label { text: "Имя"; opacity: 0.7 }
                OutletField { outlet: screen.controller.outlet("editName"); Layout.fillWidth: true }
                Label { text: "Отчество"; opacity: 0.7 }
                OutletField { outlet: screen.controller.outlet("editMiddlename"); Layout.fillWidth: true }
                Label { text: "Электронная почта"; opacity: 0.7 }
                OutletField { outlet: screen.controller.outlet("editEmail"); Layout.fillWidth: true }
                Label {
                    text: "Код из SMS — мы отправили его на ваш номер"
                    opacity: 0.7
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                OutletField { outlet: screen.controller.outlet("editCode"); Layout.fillWidth: true }
                OutletLabel {
                    outlet: screen.controller.outlet("lblError")
                    Layout.fillWidth: true
                    color: "#d32f2f"
                }
                OutletButton {
                    outlet: screen.controller.outlet("btnNext")
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    Layout.topMargin: 8
                }
                OutletButton {
                    outlet: screen.controller.outlet("btnBack")
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }
    }
}
