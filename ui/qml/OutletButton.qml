import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Murvo.Ui

// A button outlet. Pressing reports the tap to the controller, which decides everything;
// colours and corners come from the outlet.
Button {
    id: control
    property ButtonOutlet outlet
    readonly property bool painted: outlet !== null && outlet.backgroundColor.a > 0
    objectName: outlet ? outlet.name : ""
    text: outlet ? outlet.title : ""
    icon.source: outlet && outlet.imageName ? "image://assets/" + outlet.imageName : ""
    icon.color: "transparent"
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled && outlet.userInteractionEnabled : false
    opacity: outlet ? outlet.alpha : 1
    font.capitalization: Font.MixedCase
    font.pixelSize: 16
    AccessibleInfo { name: control.text.length > 0 ? control.text : (control.outlet ? control.outlet.name : "") }
    Material.foreground: outlet && outlet.titleColor.a > 0 ? outlet.titleColor
                       : (painted ? "white" : (outlet && outlet.selected ? Material.accent : Material.foreground))
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Theme.touchTarget
        radius: control.outlet && control.outlet.cornerRadius > 0 ? control.outlet.cornerRadius : 8
        color: control.painted ? (control.down ? Qt.darker(control.outlet.backgroundColor, 1.15) : control.outlet.backgroundColor)
                               : (control.down ? Theme.highlight : "transparent")
        border.width: control.outlet && control.outlet.selected && !control.painted ? 1 : 0
        border.color: control.Material.accent
    }
    onPressedChanged: if (outlet) outlet.highlighted = pressed
    onClicked: if (outlet) outlet.tap()
}
