import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// A saved bank card with its radio button.
Item {
    id: row
    required property SavedViewCell cell
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        spacing: 12
        OutletButton {
            outlet: row.cell.btnSelect
            Layout.preferredWidth: Theme.touchTarget
            Layout.preferredHeight: Theme.touchTarget
            icon.width: 24
            icon.height: 24
            flat: true
            AccessibleInfo { name: row.cell.cardName.text }
        }
        OutletLabel {
            outlet: row.cell.cardName
            Layout.fillWidth: true
            font.pixelSize: 17
            elide: Text.ElideRight
        }
    }
}
