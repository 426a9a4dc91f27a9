import QtQuick
import Murvo.Ui
import Murvo.Cards

Item {
    id: screen
    required property CardsPlaceholderViewController controller
    OutletLabel {
        outlet: screen.controller.lblText
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        color: Theme.secondaryText
    }
}
