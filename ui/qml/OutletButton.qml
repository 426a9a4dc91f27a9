import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A button outlet. Pressing reports the tap to the controller, which decides everything.
Button {
    id: control
    property var outlet
    objectName: outlet ? outlet.name : ""
    text: outlet ? outlet.title : ""
    icon.source: outlet && outlet.imageName ? "qrc:/assets/" + outlet.imageName + ".svg" : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled && outlet.userInteractionEnabled : false
    opacity: outlet ? outlet.alpha : 1
    checkable: false
    checked: outlet ? outlet.selected : false
    highlighted: outlet ? outlet.selected : false
    Material.background: outlet && outlet.backgroundColor.a > 0 ? outlet.backgroundColor : undefined
    Material.foreground: outlet && outlet.titleColor.a > 0 ? outlet.titleColor : undefined
    onPressedChanged: if (outlet) outlet.highlighted = pressed
    onClicked: if (outlet) outlet.tap()
}
