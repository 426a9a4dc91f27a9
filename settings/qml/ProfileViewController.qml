import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Settings

// The profile: the name in three lines with their captions, the phone, and the pink
// sign-out button at the bottom.
Item {
    id: screen
    required property ProfileViewController controller

    component Caption: Label {
        color: Theme.secondaryText
        font.pixelSize: 13
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: 4

        Caption { text: "Фамилия" }
        OutletLabel { outlet: screen.controller.surname; Layout.fillWidth: true; font.pixelSize: 18 }
        Item { Layout.preferredHeight: 8 }
        Caption { text: "Имя" }
        OutletLabel { outlet: screen.controller.name; Layout.fillWidth: true; font.pixelSize: 18 }
        Item { Layout.preferredHeight: 8 }
        Caption { text: "Отчество" }
        OutletLabel { outlet: screen.controller.middleName; Layout.fillWidth: true; font.pixelSize: 18 }
        Item { Layout.preferredHeight: 8 }
        Caption { text: "Телефон" }
        OutletLabel { outlet: screen.controller.tel; Layout.fillWidth: true; font.pixelSize: 18 }

        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnExit
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
    }
}
