import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Payments

// The summary to read before paying: the sum large, then what it is for and the card,
// the button at the bottom; a spinner or the error text in their place while busy.
Item {
    id: screen
    required property AddBalanceConfirmViewController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: 6

        OutletLabel {
            outlet: screen.controller.lblAmountTitle
            color: Theme.secondaryText
        }
        OutletLabel {
            outlet: screen.controller.lblAmount
            Layout.fillWidth: true
            font.pixelSize: 32
            font.bold: true
        }
        Item { Layout.preferredHeight: 10 }
        OutletLabel {
            outlet: screen.controller.lblDescriptionTitle
            color: Theme.secondaryText
        }
        OutletLabel {
            outlet: screen.controller.lblDescription
            Layout.fillWidth: true
            font.pixelSize: 18
        }
        Item { Layout.preferredHeight: 10 }
        OutletLabel {
            outlet: screen.controller.lblCardNameTitle
            color: Theme.secondaryText
        }
        OutletLabel {
            outlet: screen.controller.lblCardName
            Layout.fillWidth: true
            font.pixelSize: 18
        }

        OutletActivity {
            outlet: screen.controller.loading
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 40
        }
        OutletLabel {
            outlet: screen.controller.lblError
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: Theme.danger
            font.pixelSize: 16
        }

        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnNext
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
    }
}
