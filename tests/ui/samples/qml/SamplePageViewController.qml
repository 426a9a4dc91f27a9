import QtQuick
import Murvo.Ui
import Murvo.UiSamples

Item {
    id: screen
    required property SamplePageViewController controller
    OutletLabel { outlet: screen.controller.lblName; anchors.centerIn: parent }
}
