import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Payments

// Send money: the sum first, then the chips to send it from; choosing a chip starts the
// transfer, and a spinner takes the list's place until it ends.
Item {
    id: screen
    required property SendMoney2TelViewController controller

    // A tap outside the field closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.margin
        spacing: 8

        Label {
            Layout.leftMargin: Theme.margin
            text: "Сумма перевода на ваш номер, ₽"
            color: Theme.secondaryText
        }
        OutletField {
            outlet: screen.controller.editAmount
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            font.pixelSize: 20
        }
        Label {
            Layout.leftMargin: Theme.margin
            Layout.topMargin: 8
            text: "Выберите NFC-чип, с которого перевести"
            color: Theme.secondaryText
        }
        OutletTable {
            outlet: screen.controller.tableView
            Layout.fillWidth: true
            Layout.fillHeight: true
            delegate: DelegateChooser {
                role: "reuseIdentifier"
                DelegateChoice { roleValue: "cellCard"; TableCell {} }
            }
        }
        OutletActivity {
            outlet: screen.controller.loadingView
            Layout.alignment: Qt.AlignHCenter
        }
        Item {
            Layout.fillHeight: true
            visible: screen.controller.tableView.hidden
        }
    }
}
