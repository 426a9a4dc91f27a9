import QtQuick
import Murvo.Ui

// An image outlet: a picture from the assets by name, tappable when the screen says so.
Image {
    id: image
    property ImageOutlet outlet
    objectName: outlet ? outlet.name : ""
    // Drawn once, at its laid-out width (a picture asked for before layout would be drawn
    // twice), and only while it can be seen: a screen under others gives its pictures back.
    source: outlet && outlet.imageName && width > 0 && visible ? "image://assets/" + outlet.imageName : ""
    visible: outlet ? !outlet.hidden : false
    opacity: outlet ? outlet.alpha : 1
    fillMode: Image.PreserveAspectFit
    // A screen's pictures go with it instead of waiting in the shared cache.
    cache: false
    sourceSize.width: width
    AccessibleInfo {
        role: Accessible.Graphic
        name: image.outlet ? image.outlet.imageName : ""
    }
    MouseArea {
        anchors.fill: parent
        enabled: image.outlet ? image.outlet.tappable : false
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: image.outlet.tap()
    }
}
