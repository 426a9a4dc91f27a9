import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Murvo.Ui
import Murvo.Toast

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

    Component {
        id: toastLayer
        ToastOverlay { manager: app.toastManager }
    }
    Component.onCompleted: {
        ScreenLayers.toastLayer = toastLayer
        // Enter that no focused field or list took presses the screen's main button.
        app.watchKeys(window)
    }

    // Esc and the mouse's back button go back where a back button is shown.
    Shortcut {
        sequences: ["Esc", StandardKey.Back]
        onActivated: app.goBack()
    }
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.BackButton
        onClicked: app.goBack()
    }

    onFrameSwapped: app.frameShown()
}
