import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.Cards

// One chip: five rows on a light grey ground, each a card of its own.
Item {
    id: screen
    required property CardInfoViewController controller

    Rectangle {
        anchors.fill: parent
        color: Theme.groupedBackground
    }
    OutletTable {
        anchors.fill: parent
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellCard"; TableCell {} }
            DelegateChoice { roleValue: "cellSpendings"; TableCell {} }
            DelegateChoice { roleValue: "cellAuto"; TableCell {} }
            DelegateChoice { roleValue: "cellLastTr"; TableCell {} }
            DelegateChoice {
                roleValue: "cellAddMoney"
                TableCell { background: Rectangle { color: Theme.groupedBackground } }
            }
        }
    }
}
