import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui

// The main tabs: one stack per tab, the bar along the bottom.
Item {
    id: tabs
    required property TabBarController controller

    StackLayout {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top }
        currentIndex: tabs.controller ? tabs.controller.selectedIndex : 0
        Repeater {
            model: tabs.controller ? tabs.controller.viewControllers : []
            // A tab's views are made when it is first chosen, as its screens first appear then.
            Loader {
                id: tab
                required property ViewController modelData
                required property int index
                readonly property bool selected: tabs.controller !== null && tabs.controller.selectedIndex === index
                // Once made, a tab's views stay, with their state, for the next visit.
                property bool made: false
                onLoaded: made = true
                active: selected || made
                sourceComponent: ScreenHost {
                    controller: tab.modelData
                }
            }
        }
    }

    TabBar {
        id: bar
        objectName: "tabBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: tabs.controller ? tabs.controller.selectedIndex : 0
        Repeater {
            model: tabs.controller ? tabs.controller.viewControllers : []
            TabButton {
                required property ViewController modelData
                required property int index
                objectName: "tab_" + modelData.tabImage
                text: modelData.tabTitle
                icon.source: "image://assets/" + modelData.tabImage
                icon.color: "transparent"
                display: AbstractButton.TextUnderIcon
                font.pixelSize: 11
                font.capitalization: Font.MixedCase
                onClicked: tabs.controller.selectTab(index)
            }
        }
    }
}
