import QtQuick
import QtQuick.Controls
import Murvo.Ui

// A navigation stack: a bar with the title, a back button and the top screen's right
// button, and the screens below.
Item {
    id: nav
    required property NavigationController controller
    readonly property ViewController topController: controller ? controller.topViewController : null

    readonly property bool backShown: controller !== null && controller.viewControllers.length > 1 && topController !== null
                                      && !topController.hidesBackButton
    // A screen without a title or a way back gets the whole height.
    readonly property bool barShown: topController !== null && (topController.title.length > 0 || backShown)

    ToolBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: nav.barShown
        height: visible ? 48 : 0
        background: Rectangle {
            color: Theme.background
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.separator }
        }
        // The bar's buttons are made only while they show: the first screen has neither,
        // and each costs a font and a styled control before the first frame.
        Loader {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            active: nav.backShown
            sourceComponent: ToolButton {
                objectName: "backButton"
                text: "‹ Назад"
                AccessibleInfo { name: "Назад" }
                onClicked: nav.controller.goBack()
            }
        }
        Label {
            objectName: "navigationTitle"
            anchors.centerIn: parent
            width: parent.width - 200
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: nav.topController ? nav.topController.title : ""
            font.bold: true
        }
        Loader {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            active: nav.topController !== null && nav.topController.rightBarButtonItem !== null
            sourceComponent: OutletButton {
                flat: true
                width: Theme.touchTarget
                height: Theme.touchTarget
                icon.width: 26
                icon.height: 26
                outlet: nav.topController ? nav.topController.rightBarButtonItem : null
            }
        }
    }

    StackView {
        id: stack
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
    }

    Component {
        id: screenComponent
        ScreenHost {}
    }

    function sync() {
        const target = nav.controller ? nav.controller.viewControllers : []
        const animated = nav.controller && nav.controller.lastChangeAnimated
        let keep = 0
        while (keep < stack.depth && keep < target.length && stack.get(keep) && stack.get(keep)["controller"] === target[keep])
            keep++
        if (keep < stack.depth) {
            if (keep === 0)
                stack.clear(StackView.Immediate)
            else
                stack.pop(stack.get(keep - 1), animated && keep === target.length ? StackView.PopTransition : StackView.Immediate)
        }
        for (let i = keep; i < target.length; ++i)
            stack.push(screenComponent, { controller: target[i] },
                       animated && i === target.length - 1 ? StackView.PushTransition : StackView.Immediate)
    }

    Connections {
        target: nav.controller
        function onStackChanged() { nav.sync() }
    }
    Component.onCompleted: sync()
}
