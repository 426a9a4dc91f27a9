import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// One introduction page: a heading picture, the illustration, its texts, the dots and
// the way on; a swipe to the left moves on like the button.
Item {
    id: screen
    required property StepNextViewController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        OutletImage {
            outlet: screen.controller.titleImage
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 240
            Layout.preferredHeight: 48
        }
        OutletImage {
            outlet: screen.controller.stepImage
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            Layout.preferredHeight: 220
        }
        OutletLabel {
            outlet: screen.controller.lblText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
        }
        OutletLabel {
            outlet: screen.controller.lblText2
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            font.bold: true
        }
        Item { Layout.fillHeight: true }
        OutletPages {
            outlet: screen.controller.pageControl
            Layout.alignment: Qt.AlignHCenter
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutletButton {
                outlet: screen.controller.btnBack
                flat: true
                Layout.preferredHeight: 48
            }
            OutletButton {
                outlet: screen.controller.btnNext
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
        }
    }
    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: if (!active && centroid.velocity.x < -300) screen.controller.swipeLeft()
    }
}
