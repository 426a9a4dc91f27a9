import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A button outlet. Pressing reports the tap to the controller, which decides everything;
// colours and corners come from the outlet.
Button {
    id: control
    property var outlet
    readonly property bool painted: outlet !== null && outlet !== undefined && outlet.backgroundColor.a > 0
    objectName: outlet ? outlet.name : ""
    text: outlet ? outlet.title : ""
    icon.source: outlet && outlet.imageName ? "qrc:/assets/" + outlet.imageName + ".svg" : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled && outlet.userInteractionEnabled : false
    opacity: outlet ? outlet.alpha : 1
    font.capitalization: Font.MixedCase
    font.pixelSize: 16
    Material.foreground: outlet && outlet.titleColor.a > 0 ? outlet.titleColor
                       : (outlet && outlet.selected ? Material.accent : Material.foreground)
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: control.outlet && control.outlet.cornerRadius > 0 ? control.outlet.cornerRadius : 8
        color: control.painted ? (control.down ? Qt.darker(control.outlet.backgroundColor, 1.15) : control.outlet.backgroundColor)
                               : (control.down ? "#14000000" : "transparent")
        border.width: control.outlet && control.outlet.selected && !control.painted ? 1 : 0
        border.color: control.Material.accent
    }
    onPressedChanged: if (outlet) outlet.highlighted = pressed
    onClicked: if (outlet) outlet.tap()
}
