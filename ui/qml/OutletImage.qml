import QtQuick

// An image outlet: a picture from the assets by name.
Image {
    property var outlet
    objectName: outlet ? outlet.name : ""
    source: outlet && outlet.imageName ? "qrc:/assets/" + outlet.imageName + ".svg" : ""
    visible: outlet ? !outlet.hidden : false
    opacity: outlet ? outlet.alpha : 1
    fillMode: Image.PreserveAspectFit
    sourceSize.width: width > 0 ? width : 200
    MouseArea {
        anchors.fill: parent
        enabled: outlet ? outlet.tappable : false
        onClicked: outlet.tap()
    }
}
