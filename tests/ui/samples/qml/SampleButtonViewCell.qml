import QtQuick
import Murvo.Ui
import Murvo.UiSamples

Item {
    id: row
    required property SampleButtonViewCell cell
    implicitHeight: 60
    OutletButton { outlet: row.cell.btn; anchors.centerIn: parent }
}
