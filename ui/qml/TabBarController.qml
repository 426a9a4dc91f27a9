import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The main tabs: one stack per tab, the bar along the bottom.
Item {
    id: tabs
    property var controller

    StackLayout {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top }
        currentIndex: tabs.controller ? tabs.controller.selectedIndex : 0
        Repeater {
            model: tabs.controller ? tabs.controller.viewControllers : []
            ScreenHost { controller: modelData }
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
                objectName: "tab_" + modelData.tabImage
                text: modelData.tabTitle
                icon.source: "qrc:/assets/" + modelData.tabImage + ".svg"
                display: AbstractButton.TextUnderIcon
                font.pixelSize: 11
                font.capitalization: Font.MixedCase
                onClicked: tabs.controller.selectTab(index)
            }
        }
    }
}
