import QtQuick
import QtQuick.Controls
import Murvo.Ui

// Shows one screen controller with its own view, and whatever it presents on top. While
// the view exists it keeps its controller alive, so a closing view never reads a screen
// that is already gone.
Item {
    id: host
    property ViewController controller
    property ViewController attachedController: null
    clip: true

    Loader {
        id: body
        anchors.fill: parent
    }
    // Made only when a screen has no view, which a correct build never shows.
    Loader {
        anchors.centerIn: parent
        active: host.controller !== null && body.status !== Loader.Ready && body.status !== Loader.Loading
        sourceComponent: Label {
            objectName: "missingView"
            color: Theme.danger
            text: host.controller ? "Нет вида для " + host.controller.className : ""
        }
    }

    function reload() {
        if (host.attachedController === host.controller)
            return
        const previous = host.attachedController
        // A view that goes is deleted once control returns to the event loop; the next
        // one is made after that, so the two never take memory at once.
        const replacing = body.item !== null
        body.source = ""
        host.attachedController = host.controller
        if (host.controller) {
            host.controller.viewAttached()
            if (replacing)
                Qt.callLater(host.loadView)
            else
                host.loadView()
        }
        if (previous)
            previous.viewDetached()
    }
    function loadView() {
        if (!host.controller || ("" + body.source).length > 0)
            return
        const url = ViewCatalog.viewFor(host.controller)
        if (("" + url).length > 0)
            body.setSource(url, { controller: host.controller })
    }
    onControllerChanged: reload()
    Component.onCompleted: reload()
    Component.onDestruction: if (host.attachedController) host.attachedController.viewDetached()

    Loader {
        id: toasts
        anchors.fill: parent
        z: 5
        active: host.controller !== null && ScreenLayers.toastLayer !== null
        sourceComponent: ScreenLayers.toastLayer
        onLoaded: item["host"] = Qt.binding(function() { return host.controller })
    }

    // A presented screen covers the whole window; over the current context it lets the
    // screens underneath show through.
    readonly property ViewController presentedController: controller ? controller.presentedViewController : null
    Loader {
        id: presented
        parent: host.Window.window ? host.Window.window.contentItem : host
        anchors.fill: parent
        z: 10
        visible: host.visible
        active: host.presentedController !== null
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                visible: host.presentedController !== null && !host.presentedController.overCurrentContext
                color: Theme.background
            }
            MouseArea { anchors.fill: parent } // nothing underneath takes touches
            // A host of the same kind, made when needed (a file cannot hold itself).
            Loader {
                anchors.fill: parent
                source: Qt.resolvedUrl("ScreenHost.qml")
                onLoaded: item["controller"] = Qt.binding(function() { return host.presentedController })
            }
        }
    }
}
