import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// An action: its picture and what it does, greyed out when it is not available.
Item {
    id: row
    required property Button2ViewCell cell
    implicitHeight: 60

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin + 4
        anchors.rightMargin: Theme.margin
        spacing: 16
        OutletImage {
            outlet: row.cell.img
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
        }
        OutletLabel {
            outlet: row.cell.labelText
            Layout.fillWidth: true
            font.pixelSize: 17
        }
    }
}
