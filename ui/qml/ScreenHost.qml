import QtQuick
import QtQuick.Controls

// Shows one screen controller with its own view, and whatever it presents on top.
Item {
    id: host
    property var controller
    clip: true

    // The view gets its controller as it is made, so it can lay itself out at once.
    Loader {
        id: body
        anchors.fill: parent
    }
    function reload() {
        if (host.controller)
            body.setSource(app.viewUrl(host.controller.viewSource), { controller: host.controller })
        else
            body.source = ""
    }
    onControllerChanged: reload()
    Component.onCompleted: reload()

    Loader {
        id: toasts
        anchors.fill: parent
        z: 5
        active: host.controller !== null && host.controller !== undefined && app.hasView("ToastOverlay")
        source: active ? app.viewUrl("ToastOverlay") : ""
    }
    Binding {
        target: toasts.item
        property: "host"
        value: host.controller
        when: toasts.status === Loader.Ready
    }
    Binding {
        target: toasts.item
        property: "manager"
        value: app.toastManager
        when: toasts.status === Loader.Ready
    }

    // A presented screen covers this one; over the current context it lets it show through.
    Loader {
        id: presented
        anchors.fill: parent
        z: 10
        property var presentedController: host.controller ? host.controller.presentedViewController : null
        active: presentedController !== null && presentedController !== undefined
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                visible: presented.presentedController && !presented.presentedController.overCurrentContext
                color: host.palette.window
            }
            MouseArea { anchors.fill: parent } // nothing underneath takes touches
            Loader {
                anchors.fill: parent
                source: "ScreenHost.qml"
                onLoaded: item.controller = Qt.binding(function() { return presented.presentedController })
            }
        }
    }
}
