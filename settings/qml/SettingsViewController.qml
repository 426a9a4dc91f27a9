import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Settings

// The settings: the three actions as a list, and the version at the bottom, where a tap
// opens the app's page in the store.
Item {
    id: screen
    required property SettingsViewController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: 4

        OutletButton { outlet: screen.controller.btnChange; flat: true; Layout.fillWidth: true; Layout.preferredHeight: 48 }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }
        OutletButton { outlet: screen.controller.btnHelp; flat: true; Layout.fillWidth: true; Layout.preferredHeight: 48 }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }
        OutletButton { outlet: screen.controller.btnTerms; flat: true; Layout.fillWidth: true; Layout.preferredHeight: 48 }

        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: false
            spacing: 6
            OutletLabel { outlet: screen.controller.lblVersion1; color: Theme.secondaryText }
            OutletLabel { outlet: screen.controller.lblVersion; color: Theme.secondaryText; font.bold: true }
        }
        OutletLabel {
            outlet: screen.controller.lblVersion2
            Layout.alignment: Qt.AlignHCenter
            color: Theme.brandBlue
            font.underline: true
        }
    }
}
