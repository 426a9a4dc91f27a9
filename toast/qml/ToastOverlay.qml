import QtQuick

// Draws the toasts of one host view where the ToastManager placed them. Lay it over the
// host's view, filling it; everything it shows comes from the Toast objects.
Item {
    id: overlay

    property var manager
    property var host
    readonly property var toastHost: manager && host ? manager.toastHost(host) : null

    Repeater {
        model: overlay.toastHost

        delegate: Item {
            id: box

            required property var toast

            objectName: "toast"
            x: toast.frame.x
            y: toast.frame.y
            width: toast.frame.width
            height: toast.frame.height
            opacity: toast.opacity

            Behavior on opacity {
                NumberAnimation {
                    duration: box.toast.fadeMilliseconds
                    easing.type: box.toast.fadeEasing
                }
            }

            Rectangle {
                visible: box.toast.style.displayShadow
                x: box.toast.style.shadowOffset.width
                y: box.toast.style.shadowOffset.height
                width: parent.width
                height: parent.height
                radius: box.toast.style.cornerRadius
                color: box.toast.style.shadowColor
                opacity: box.toast.style.shadowOpacity
            }

            Rectangle {
                objectName: "toastBackground"
                anchors.fill: parent
                radius: box.toast.style.cornerRadius
                color: box.toast.style.backgroundColor
            }

            Image {
                visible: box.toast.hasImage
                source: box.toast.imageName
                x: box.toast.imageRect.x
                y: box.toast.imageRect.y
                width: box.toast.imageRect.width
                height: box.toast.imageRect.height
            }

            Text {
                objectName: "toastTitle"
                visible: box.toast.hasTitle
                text: box.toast.title
                x: box.toast.titleRect.x
                y: box.toast.titleRect.y
                width: box.toast.titleRect.width
                height: box.toast.titleRect.height
                color: box.toast.style.titleColor
                font: box.toast.style.titleFont
                horizontalAlignment: box.toast.style.titleAlignment
                wrapMode: Text.WordWrap
                maximumLineCount: box.toast.titleMaximumLineCount
                elide: Text.ElideRight
            }

            Text {
                objectName: "toastMessage"
                visible: box.toast.hasMessage
                text: box.toast.message
                x: box.toast.messageRect.x
                y: box.toast.messageRect.y
                width: box.toast.messageRect.width
                height: box.toast.messageRect.height
                color: box.toast.style.messageColor
                font: box.toast.style.messageFont
                horizontalAlignment: box.toast.style.messageAlignment
                wrapMode: Text.WordWrap
                maximumLineCount: box.toast.messageMaximumLineCount
                elide: Text.ElideRight
            }

            MouseArea {
                anchors.fill: parent
                enabled: box.toast.tapToDismiss
                onClicked: box.toast.tap()
            }
        }
    }
}
