import QtQuick
import QtQuick.Controls
import Murvo.Ui

Switch {
    id: control
    property SwitchOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    checked: outlet ? outlet.on : false
    // The controller owns the value: ask it to flip, then show what it holds.
    onToggled: {
        if (outlet)
            outlet.toggle()
        checked = Qt.binding(function() { return control.outlet ? control.outlet.on : false })
    }
}
