import QtQuick
import QtQuick.Controls
import Murvo.Ui
import Murvo.AccessCode

// The access-code screen: the prompt with its entry dots over a round keypad. Every
// decision lives in the controller; this file only draws its outlets and passes presses on.
Item {
    id: screen
    required property PassCodeViewController controller
    readonly property MBSPasswordView passwordView: controller.passwordVIew
    readonly property MBSTopPasswordView topView: controller.topView
    readonly property LabelOutlet promptLabel: controller.lblPasswordRequest
    readonly property MBSBodyPasswordView bodyView: controller.bodyView

    focus: true
    // Digits and backspace from a keyboard press the same outlets a finger would.
    Keys.onPressed: function(event) {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            screen.controller.digitButtons[event.key - Qt.Key_0].tap()
            event.accepted = true
        } else if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            screen.controller.btnDelete.tap()
            event.accepted = true
        }
    }

    Rectangle {
        id: passwordVIew
        objectName: "passwordVIew"
        width: parent.width
        height: parent.height
        color: screen.passwordView ? screen.passwordView.backgroundColor : "#2d3e52"
        opacity: screen.passwordView ? screen.passwordView.alpha : 1
        transform: Translate { x: shake.offset }

        // The shake: a linear pass through the view's key frames.
        QtObject {
            id: shake
            property real progress: 1
            readonly property real offset: {
                var v = screen.passwordView ? screen.passwordView.shakeValues : []
                if (v.length < 2)
                    return 0
                var pos = progress * (v.length - 1)
                var i = Math.min(Math.floor(pos), v.length - 2)
                return v[i] + (v[i + 1] - v[i]) * (pos - i)
            }
        }
        NumberAnimation {
            id: shakeAnimation
            target: shake
            property: "progress"
            from: 0
            to: 1
            duration: screen.passwordView ? screen.passwordView.shakeDuration : 600
            easing.type: Easing.Linear
        }
        Connections {
            target: screen.passwordView
            function onShakeStarted() { shakeAnimation.restart() }
        }

        Rectangle {
            id: topArea
            objectName: "topView"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height * 0.38
            color: screen.topView ? screen.topView.backgroundColor : "#2d3e52"
            clip: true

            // The red flash after a wrong code, fading back to the area's own colour.
            Rectangle {
                id: flash
                anchors.fill: parent
                opacity: 0
                NumberAnimation {
                    id: flashAnimation
                    target: flash
                    property: "opacity"
                    from: 1
                    to: 0
                }
            }
            Connections {
                target: screen.topView
                function onErrorFlashed(color, durationMs) {
                    flash.color = color
                    flashAnimation.duration = durationMs
                    flashAnimation.restart()
                }
            }

            Text {
                id: prompt
                objectName: "lblPasswordRequest"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                anchors.margins: 24
                anchors.topMargin: 48
                height: parent.height * 0.3
                text: screen.promptLabel ? screen.promptLabel.text : ""
                color: screen.promptLabel && screen.promptLabel.textColor.a > 0 ? screen.promptLabel.textColor : "white"
                visible: screen.promptLabel ? !screen.promptLabel.hidden : true
                font.family: screen.topView ? screen.topView.font.family : "Helvetica"
                font.pointSize: screen.topView ? screen.topView.font.pointSize : 32
                fontSizeMode: Text.Fit
                minimumPointSize: 11
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            // The entry dots, one slot per digit; the count and the look come from the area.
            Repeater {
                model: screen.topView ? screen.topView.passwordLenght : 0
                delegate: Rectangle {
                    id: dot
                    required property int index
                    readonly property var area: screen.topView
                    readonly property real size: area ? area.dotSize : 30
                    readonly property real restY: prompt.y + topArea.height * (area ? area.dotCentreY : 0.32) - size / 2
                    objectName: "dot" + index
                    width: size
                    height: size
                    radius: size / 2
                    x: topArea.width * (area ? area.dotFirstX + index * area.dotStepX : 0.2 + index * 0.17)
                    y: topArea.height + size
                    opacity: 0
                    color: "white"

                    state: area && index < area.dotCount ? "shown" : "hidden"
                    states: [
                        State {
                            name: "shown"
                            PropertyChanges {
                                target: dot
                                y: dot.restY + (dot.area ? dot.area.dotSettleOffset : 6)
                                opacity: 1
                                color: dot.area ? dot.area.dotColor : "white"
                            }
                        },
                        State { name: "hidden" }
                    ]
                    transitions: [
                        Transition {
                            to: "shown"
                            SequentialAnimation {
                                ParallelAnimation {
                                    NumberAnimation { target: dot; property: "y"; to: dot.restY; duration: dot.area ? dot.area.dotAppearDuration : 200 }
                                    NumberAnimation { target: dot; property: "opacity"; to: dot.area ? dot.area.dotAppearOpacity : 0.8; duration: dot.area ? dot.area.dotAppearDuration : 200 }
                                    ColorAnimation { target: dot; property: "color"; duration: dot.area ? dot.area.dotAppearDuration : 200 }
                                }
                                ParallelAnimation {
                                    NumberAnimation { target: dot; property: "y"; duration: dot.area ? dot.area.dotSettleDuration : 170 }
                                    NumberAnimation { target: dot; property: "opacity"; duration: dot.area ? dot.area.dotSettleDuration : 170 }
                                }
                            }
                        },
                        Transition {
                            from: "shown"
                            to: "hidden"
                            enabled: dot.area ? dot.area.dotRemovalAnimated : false
                            ParallelAnimation {
                                NumberAnimation { target: dot; properties: "y,opacity"; duration: dot.area ? dot.area.dotRemoveDuration : 200 }
                                ColorAnimation { target: dot; property: "color"; duration: dot.area ? dot.area.dotRemoveDuration : 200 }
                            }
                        }
                    ]
                }
            }
        }

        // The keypad: 1-9, then 0 and the delete button.
        Item {
            id: keypad
            objectName: "bodyView"
            anchors { left: parent.left; right: parent.right; top: topArea.bottom; bottom: parent.bottom }
            readonly property real key: Math.min(width / 4.2, height / 4.8)

            Grid {
                anchors.centerIn: parent
                columns: 3
                columnSpacing: keypad.key * 0.35
                rowSpacing: keypad.key * 0.2

                Repeater {
                    model: [1, 2, 3, 4, 5, 6, 7, 8, 9]
                    delegate: DigitKey { required property int modelData; outlet: screen.controller.digitButtons[modelData] }
                }
                Item { width: keypad.key; height: keypad.key }
                DigitKey { outlet: screen.controller.digitButtons[0] }
                AbstractButton {
                    id: deleteKey
                    readonly property ButtonOutlet outlet: screen.controller.btnDelete
                    objectName: outlet ? outlet.name : "btnDelete"
                    width: keypad.key
                    height: keypad.key
                    visible: outlet ? !outlet.hidden : true
                    enabled: outlet ? outlet.enabled && outlet.userInteractionEnabled : false
                    focusPolicy: Qt.NoFocus
                    onPressedChanged: if (outlet) outlet.highlighted = pressed
                    onClicked: if (outlet) outlet.tap()
                    background: Item {}
                    contentItem: Text {
                        text: deleteKey.outlet ? deleteKey.outlet.title : ""
                        color: deleteKey.outlet && deleteKey.outlet.titleColor.a > 0 ? deleteKey.outlet.titleColor : "white"
                        opacity: deleteKey.pressed ? 0.5 : 1
                        font.family: screen.bodyView ? screen.bodyView.fontDelete.family : "Helvetica"
                        font.pointSize: (screen.bodyView ? screen.bodyView.fontDelete.pointSize : 32) * 0.8
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // One round digit key bound to its button outlet.
    component DigitKey: AbstractButton {
        id: key
        property MBSButton outlet
        objectName: outlet ? outlet.name : ""
        width: keypad.key
        height: keypad.key
        visible: outlet ? !outlet.hidden : true
        enabled: outlet ? outlet.enabled && outlet.userInteractionEnabled : false
        focusPolicy: Qt.NoFocus
        onPressedChanged: if (outlet) outlet.highlighted = pressed
        onClicked: if (outlet) outlet.tap()
        background: Rectangle {
            radius: width / 2
            clip: true
            color: key.outlet ? key.outlet.backgroundColor : "white"
            border.color: key.outlet ? key.outlet.borderColor : "white"
        }
        contentItem: Text {
            text: key.outlet ? key.outlet.title : ""
            color: key.outlet ? key.outlet.titleColor : "#2d3e52"
            font.family: key.outlet ? key.outlet.font.family : "Helvetica"
            font.pointSize: key.outlet ? key.outlet.font.pointSize : 32
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
