import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Payments

// Top-up: the two ways to pay side by side, the amount and the description, then either
// the save-card check with its name and the button, or the list of saved cards.
Item {
    id: screen
    required property AddBalanceViewController controller

    // A tap outside the fields closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: 8
            OutletButton {
                outlet: screen.controller.btnUseNewCard
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: Theme.touchTarget
            }
            OutletButton {
                outlet: screen.controller.btnUseSavedCard
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: Theme.touchTarget
            }
        }

        Label {
            text: "Сумма пополнения, ₽"
            color: Theme.secondaryText
        }
        OutletField {
            outlet: screen.controller.editSum
            Layout.fillWidth: true
            font.pixelSize: 20
        }
        Label {
            text: "Назначение"
            color: Theme.secondaryText
        }
        OutletField {
            outlet: screen.controller.editDescription
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true
            // A row whose check is hidden takes no room from the list.
            Layout.fillHeight: false
            spacing: 4
            OutletCheckBox {
                outlet: screen.controller.btnSaveCard
                AccessibleInfo { name: "Сохранить карту" }
            }
            OutletLabel {
                outlet: screen.controller.lblSaveCard
                Layout.fillWidth: true
            }
        }
        OutletLabel {
            outlet: screen.controller.lblCardName
            color: Theme.secondaryText
        }
        OutletField {
            outlet: screen.controller.editCardName
            Layout.fillWidth: true
        }

        OutletActivity {
            outlet: screen.controller.loadingTemplates
            Layout.alignment: Qt.AlignHCenter
        }
        OutletTable {
            outlet: screen.controller.tableView
            Layout.fillWidth: true
            Layout.fillHeight: true
            delegate: DelegateChooser {
                role: "reuseIdentifier"
                DelegateChoice { roleValue: "cellSavedCard"; TableCell {} }
            }
        }
        // Keeps the button at the bottom while the list is hidden.
        Item {
            Layout.fillHeight: true
            visible: screen.controller.tableView.hidden
        }
        OutletButton {
            outlet: screen.controller.btnNext
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
    }
}
