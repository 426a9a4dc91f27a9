import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Cards

// The rule's values on top, the saved cards to choose from, and the button that saves.
Item {
    id: screen
    required property AddDepositeViewController controller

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
        anchors.topMargin: 4
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellAddDeposite"; TableCell { background: Rectangle { color: Theme.groupedBackground } } }
            DelegateChoice { roleValue: "cellSavedCard"; TableCell {} }
            DelegateChoice { roleValue: "cellButton"; TableCell { background: Rectangle { color: Theme.groupedBackground } } }
        }
    }
    OutletActivity {
        outlet: screen.controller.loading
        anchors.centerIn: parent
    }
}
