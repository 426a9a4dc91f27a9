import QtQuick
import QtQuick.Controls
import QtMultimedia
import Murvo.Ui
import Murvo.Cards

// The camera's picture over the whole screen on black, a frame to aim with and a hint.
Item {
    id: screen
    required property ScannerViewController controller

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: preview
        objectName: "previewLayer"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        visible: !screen.controller.previewLayer.hidden
        AccessibleInfo {
            role: Accessible.Graphic
            name: "Изображение с камеры"
        }
    }

    // Where the barcode should be.
    Rectangle {
        id: viewfinder
        objectName: "viewfinder"
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: width * 0.55
        color: "transparent"
        radius: 12
        border.color: "white"
        border.width: 3
        visible: preview.visible
    }
    // On its own dark plate: readable over whatever the camera sees.
    Label {
        anchors { top: viewfinder.bottom; topMargin: 20; horizontalCenter: parent.horizontalCenter }
        width: Math.min(implicitWidth, parent.width - 48)
        padding: 10
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: "white"
        font.pixelSize: 16
        text: "Наведите камеру на штрих-код NFC-чипа"
        visible: preview.visible
        background: Rectangle { color: "#cc000000"; radius: 8 }
    }

    Component.onCompleted: screen.controller.setPreviewSink(preview.videoSink)
    Component.onDestruction: screen.controller.setPreviewSink(null)
}
