import QtQuick
import QtQuick.Controls

// A label outlet: text, colour and visibility come from the screen controller.
Label {
    property var outlet
    objectName: outlet ? outlet.name : ""
    text: outlet ? outlet.text : ""
    visible: outlet ? !outlet.hidden : false
    opacity: outlet ? outlet.alpha : 1
    color: outlet && outlet.textColor.a > 0 ? outlet.textColor : palette.windowText
    wrapMode: Text.WordWrap
    background: Rectangle {
        color: outlet && outlet.backgroundColor.a > 0 ? outlet.backgroundColor : "transparent"
        radius: outlet ? outlet.cornerRadius : 0
    }
}
