import QtQuick
import QtQuick.Controls
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Cards

// The chip's automatic top-up rules, swiped left to edit or delete, and the row that
// adds one; a spinner while they load, the reason in the middle when they could not be.
Item {
    id: screen
    required property CardTabAutoDepositesViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    OutletTable {
        anchors.fill: parent
        anchors.topMargin: 4
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellDeposite"; TableCell { background: Rectangle { color: Theme.groupedBackground } } }
            DelegateChoice { roleValue: "cellButton"; TableCell { background: Rectangle { color: Theme.groupedBackground } } }
        }
    }
    OutletActivity {
        outlet: screen.controller.loading
        anchors.centerIn: parent
    }
    OutletLabel {
        outlet: screen.controller.lblError
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 16
        color: Theme.danger
    }
}
