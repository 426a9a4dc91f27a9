import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui

// A strip of buttons, one per page titled with the page's title, a bar under the
// selected one, and the pages below. Sideways swipes change pages only where the screen
// allows it.
Item {
    id: pager
    required property PagerTabStripViewController controller

    Rectangle {
        id: strip
        objectName: "buttonBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        color: pager.controller.buttonBarBackgroundColor
        Row {
            anchors.fill: parent
            Repeater {
                model: pager.controller.pages
                AbstractButton {
                    id: stripButton
                    required property ViewController modelData
                    required property int index
                    objectName: "pagerTab" + index
                    width: strip.width / Math.max(1, pager.controller.pages.length)
                    height: strip.height
                    AccessibleInfo { name: stripButton.modelData.title }
                    contentItem: Label {
                        text: stripButton.modelData.title
                        color: pager.controller.buttonBarItemTitleColor
                        font.pixelSize: pager.controller.buttonBarItemFontSize
                        font.bold: pager.controller.buttonBarItemFontBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // A long title shrinks a little to fit its third of a phone's width.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                        elide: Text.ElideRight
                    }
                    background: Rectangle { color: stripButton.down ? Theme.highlight : "transparent" }
                    onClicked: pager.controller.selectTab(index)
                }
            }
        }
        Rectangle {
            objectName: "selectedBar"
            height: pager.controller.selectedBarHeight
            width: strip.width / Math.max(1, pager.controller.pages.length)
            x: width * pager.controller.currentIndex
            anchors.bottom: parent.bottom
            color: pager.controller.selectedBarBackgroundColor
            Behavior on x { NumberAnimation { duration: pager.controller.lastMoveAnimated ? 200 : 0 } }
        }
    }

    SwipeView {
        id: pages
        anchors { left: parent.left; right: parent.right; top: strip.bottom; bottom: parent.bottom }
        interactive: pager.controller.swipeEnabled
        clip: true
        currentIndex: pager.controller.currentIndex
        onCurrentIndexChanged: if (currentIndex !== pager.controller.currentIndex) pager.controller.swipeToPage(currentIndex)
        Repeater {
            model: pager.controller.pages
            ScreenHost {
                required property ViewController modelData
                controller: modelData
            }
        }
    }
}
