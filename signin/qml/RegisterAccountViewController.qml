import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The new account's details in a scrolling column that keeps clear of the keyboard.
Item {
    id: screen
    required property RegisterAccountViewController controller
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
                OutletField { outlet: screen.controller.editTel; Layout.fillWidth: true }
                Label { text: "Фамилия"; opacity: 0.7 }
                OutletField { outlet: screen.controller.editLastname; Layout.fillWidth: true }
                Label { text: "Имя"; opacity: 0.7 }
                OutletField { outlet: screen.controller.editName; Layout.fillWidth: true }
                Label { text: "Отчество"; opacity: 0.7 }
                OutletField { outlet: screen.controller.editMiddlename; Layout.fillWidth: true }
                Label { text: "Электронная почта"; opacity: 0.7 }
                OutletField { outlet: screen.controller.editEmail; Layout.fillWidth: true }
                Label {
                    text: "Код из SMS — мы отправили его на ваш номер"
                    opacity: 0.7
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                OutletField { outlet: screen.controller.editCode; Layout.fillWidth: true }
                OutletLabel {
                    outlet: screen.controller.lblError
                    Layout.fillWidth: true
                    color: "#d32f2f"
                }
                OutletButton {
                    outlet: screen.controller.btnNext
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    Layout.topMargin: 8
                }
                OutletButton {
                    outlet: screen.controller.btnBack
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }
    }
}
