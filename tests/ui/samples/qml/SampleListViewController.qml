import QtQuick
import Qt.labs.qmlmodels
import Murvo.Ui
import Murvo.UiSamples

Item {
    id: screen
    required property SampleListViewController controller
    OutletTable {
        anchors.fill: parent
        outlet: screen.controller.tableView
        delegate: DelegateChooser {
            role: "reuseIdentifier"
            DelegateChoice { roleValue: "cellText"; TableCell {} }
            DelegateChoice { roleValue: "cellButton"; TableCell { rowHeight: 60 } }
        }
    }
}
