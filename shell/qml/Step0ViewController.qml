import QtQuick
import QtQuick.Controls
import Murvo.Ui
import Murvo.Shell

// The welcome screen: a picture, two texts and the way on; a spinner while the session
// is checked. It is the first screen of every new start, so it is laid out with anchors
// and a column rather than the layouts module, which it would be alone to need then.
Item {
    id: screen
    required property Step0ViewController controller

    // The picture and the texts sit in the middle of what the button leaves free.
    Item {
        anchors {
            fill: parent
            leftMargin: 24
            rightMargin: 24
            topMargin: 24 + 16
            bottomMargin: 24 + 16 + (button.visible ? button.height + 16 : 0)
        }
        Column {
            // Whole pixels, as a layout would place it.
            y: Math.round((parent.height - height) / 2)
            width: parent.width
            spacing: 16
            OutletImage {
                outlet: screen.controller.image
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 200
            }
            OutletLabel {
                outlet: screen.controller.label1
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 24
                font.bold: true
            }
            OutletLabel {
                outlet: screen.controller.label2
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 16
                opacity: 0.8
            }
        }
    }
    OutletButton {
        id: button
        outlet: screen.controller.btnNext
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24 }
        height: 52
    }
    OutletActivity {
        outlet: screen.controller.loading
        anchors.centerIn: parent
    }
    // The same as the button: a swipe to the left moves on.
    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: if (!active && centroid.velocity.x < -300) screen.controller.swipeLeft()
    }
}
