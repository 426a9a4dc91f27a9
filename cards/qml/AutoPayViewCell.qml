import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The active automatic top-up: the amount, and the balance that sets it off.
Item {
    id: row
    required property AutoPayViewCell cell
    implicitHeight: 124

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    CardView {
        anchors.fill: parent
        anchors.margins: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: 12
        GridLayout {
            anchors.fill: parent
            anchors.margins: Theme.margin
            columns: 2
            rowSpacing: 6
            Label {
                text: "Автопополнение"
                font.pixelSize: 16
                font.bold: true
                Layout.columnSpan: 2
            }
            Label {
                text: "Сумма пополнения"
                color: Theme.secondaryText
                Layout.fillWidth: true
            }
            OutletLabel {
                outlet: row.cell.labelPaynmentValue
                font.bold: true
            }
            Label {
                text: "Когда баланс ниже"
                color: Theme.secondaryText
                Layout.fillWidth: true
            }
            OutletLabel {
                outlet: row.cell.labelLimit
                font.bold: true
            }
        }
    }
}
