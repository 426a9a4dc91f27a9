import QtQuick
import QtQuick.Controls

Switch {
    property var outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    checked: outlet ? outlet.on : false
    // The controller owns the value: ask it to flip, then show what it holds.
    onToggled: { if (outlet) outlet.toggle(); checked = Qt.binding(function() { return outlet ? outlet.on : false }) }
}
