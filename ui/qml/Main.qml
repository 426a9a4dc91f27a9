import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The app's one window, phone-sized.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 560
    visible: true
    title: "Мурво"
    Material.theme: Material.Light
    Material.accent: "#2d3e52"
    Material.primary: "#2d3e52"

    ScreenHost {
        objectName: "rootHost"
        anchors.fill: parent
        controller: app.window ? app.window.rootViewController : null
    }

    onFrameSwapped: app.frameShown()
}
