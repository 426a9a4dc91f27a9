import QtQuick
import Murvo.Ui

// An image outlet: a picture from the assets by name, tappable when the screen says so.
Image {
    id: image
    property ImageOutlet outlet
    objectName: outlet ? outlet.name : ""
    source: outlet && outlet.imageName ? "qrc:/assets/" + outlet.imageName + ".svg" : ""
    visible: outlet ? !outlet.hidden : false
    opacity: outlet ? outlet.alpha : 1
    fillMode: Image.PreserveAspectFit
    sourceSize.width: width > 0 ? width : 200
    Accessible.role: Accessible.Graphic
    Accessible.name: outlet ? outlet.imageName : ""
    MouseArea {
        anchors.fill: parent
        enabled: image.outlet ? image.outlet.tappable : false
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: image.outlet.tap()
    }
}
