import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Cards

// The chips of the account, one row each, and the row that adds one; a spinner while
// they load, the reason in the middle when they could not be loaded.
Item {
    id: screen
    required property CardsViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    OutletTable {
        anchors.fill: parent
        anchors.topMargin: 4
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellCard"; TableCell {} }
            DelegateChoice { roleValue: "cellAddCard"; TableCell {} }
        }
    }
    OutletActivity {
        outlet: screen.controller.loadingIndicator
        anchors.centerIn: parent
    }
    OutletLabel {
        outlet: screen.controller.errorText
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 16
        color: Theme.danger
    }
}
