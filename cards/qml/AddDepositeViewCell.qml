import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The rule's threshold and amount in whole roubles, and whether it is on.
Item {
    id: row
    required property AddDepositeViewCell cell
    implicitHeight: content.implicitHeight + 2 * Theme.margin + 16

    CardView {
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        radius: 12
        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 6
            Label { text: "Когда баланс ниже, ₽"; color: Theme.secondaryText; font.pixelSize: 13 }
            OutletField { outlet: row.cell.minBalance; Layout.fillWidth: true }
            Label { text: "пополнить на, ₽"; color: Theme.secondaryText; font.pixelSize: 13 }
            OutletField { outlet: row.cell.depositeVal; Layout.fillWidth: true }
            OutletButton {
                outlet: row.cell.btnActive
                Layout.alignment: Qt.AlignRight
                icon.width: 48
                icon.height: 26
                flat: true
            }
        }
    }
}
