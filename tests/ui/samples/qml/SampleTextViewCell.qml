import QtQuick
import QtQuick.Layouts
import Murvo.Ui
import Murvo.UiSamples

Item {
    id: row
    required property SampleTextViewCell cell
    implicitHeight: 56
    RowLayout {
        anchors.fill: parent
        anchors.margins: 8
        OutletLabel { outlet: row.cell.lblTitle; Layout.fillWidth: true }
        OutletLabel { outlet: row.cell.lblDetail }
    }
}
