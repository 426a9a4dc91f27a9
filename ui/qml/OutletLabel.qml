import QtQuick
import QtQuick.Controls
import Murvo.Ui

// A label outlet: text, colour and visibility come from the screen controller; a tap
// reaches the controller when the screen made the label tappable.
Label {
    id: label
    property LabelOutlet outlet
    objectName: outlet ? outlet.name : ""
    text: outlet ? outlet.text : ""
    visible: outlet ? !outlet.hidden : false
    opacity: outlet ? outlet.alpha * (outlet.textEnabled ? 1 : 0.45) : 1
    color: outlet && outlet.textColor.a > 0 ? outlet.textColor : Theme.text
    wrapMode: Text.WordWrap
    background: Rectangle {
        color: label.outlet && label.outlet.backgroundColor.a > 0 ? label.outlet.backgroundColor : "transparent"
        radius: label.outlet ? label.outlet.cornerRadius : 0
    }
    MouseArea {
        anchors.fill: parent
        enabled: label.outlet ? label.outlet.tappable : false
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: label.outlet.tap()
    }
}
