import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Shell

// The welcome screen: a picture, two texts and the way on; a spinner while the session
// is checked.
Item {
    id: screen
    required property Step0ViewController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Item { Layout.fillHeight: true }
        OutletImage {
            outlet: screen.controller.image
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            Layout.preferredHeight: 200
        }
        OutletLabel {
            outlet: screen.controller.label1
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 24
            font.bold: true
        }
        OutletLabel {
            outlet: screen.controller.label2
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            opacity: 0.8
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnNext
            Layout.fillWidth: true
            Layout.preferredHeight: 52
        }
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
