import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.History

// The chip's operations, newest as the backend orders them; a spinner while they load
// and the reason in their place when they could not be loaded.
Item {
    id: screen
    required property OperationsViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    OutletTable {
        anchors.fill: parent
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellOperation"; TableCell { rowHeight: 68 } }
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
