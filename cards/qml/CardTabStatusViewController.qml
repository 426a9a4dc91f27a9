import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Cards

// The chip's details on top, then its three actions, each a row with a picture.
Item {
    id: screen
    required property CardTabStatusViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    MouseArea {
        anchors.fill: parent
        onClicked: screen.controller.endEditing()
    }
    OutletTable {
        anchors.fill: parent
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice {
                roleValue: "cellCardInfo"
                TableCell { background: Rectangle { color: Theme.groupedBackground } }
            }
            DelegateChoice { roleValue: "cellButton"; TableCell {} }
        }
    }
    OutletActivity {
        outlet: screen.controller.loading
        anchors.centerIn: parent
    }
}
