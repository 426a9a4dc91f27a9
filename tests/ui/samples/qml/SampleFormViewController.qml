import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.UiSamples

Item {
    id: screen
    required property SampleFormViewController controller
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        OutletImage { outlet: screen.controller.picture; Layout.preferredWidth: 120; Layout.preferredHeight: 120 }
        OutletField { outlet: screen.controller.startDate; Layout.fillWidth: true }
        OutletField { outlet: screen.controller.finishDate; Layout.fillWidth: true }
        Item { Layout.fillHeight: true }
    }
}
