import QtQuick
import Murvo.Ui
import Murvo.Cards

// One pill-shaped button in the middle of its row.
Item {
    id: row
    required property ButtonViewCell cell
    implicitHeight: 76

    OutletButton {
        outlet: row.cell.btn
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.margin, 420)
        height: 48
        font.bold: true
    }
}
