import QtQuick
import QtQuick.Controls
import Murvo.Ui
import Murvo.Cards

// The tab's content arrives with its own screen work; until then it shows its title.
Item {
    id: screen
    required property CardsViewController controller
    Label {
        anchors.centerIn: parent
        text: screen.controller.title
        color: Theme.secondaryText
    }
}
