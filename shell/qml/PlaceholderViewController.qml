import QtQuick
import Murvo.Ui
import Murvo.Shell

Item {
    id: screen
    required property PlaceholderViewController controller
    OutletLabel {
        outlet: screen.controller.lblText
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        color: Theme.secondaryText
    }
}
