import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Murvo.Ui

// A check box outlet: the screen decides whether it is checked; a tap only reports.
// It is the style's check box with the style's tick, but the tick comes through the app's
// picture provider: the style loads it as a file, and Qt Quick's first file picture loads
// every image-format plug-in there is, which the app's own pictures never need.
CheckBox {
    id: control
    property ButtonOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    checkState: outlet && outlet.selected ? Qt.Checked : Qt.Unchecked
    nextCheckState: function() {
        outlet.tap()
        return outlet.selected ? Qt.Checked : Qt.Unchecked
    }

    indicator: Rectangle {
        id: box
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 2
        color: "transparent"
        border.color: !control.enabled ? control.Material.hintTextColor
                    : control.checkState !== Qt.Unchecked ? control.Material.accentColor : control.Material.secondaryTextColor
        border.width: control.checkState !== Qt.Unchecked ? width / 2 : 2
        Behavior on border.width { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 100; easing.type: Easing.OutCubic } }

        Image {
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 14
            height: 14
            source: "image://assets/style-check"
            fillMode: Image.PreserveAspectFit
            scale: control.checkState === Qt.Checked ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 100 } }
        }
        Ripple {
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 28
            height: 28
            z: -1
            anchor: control
            pressed: control.pressed
            active: enabled && (control.down || control.visualFocus || control.hovered)
            color: control.checked ? control.Material.highlightedRippleColor : control.Material.rippleColor
        }

        // A short squeeze when the state changes, as the style does it.
        states: State {
            name: "checked"
            when: control.checkState === Qt.Checked
        }
        transitions: Transition {
            SequentialAnimation {
                NumberAnimation { target: box; property: "scale"; to: 1 - 2 / box.width; duration: 120 }
                NumberAnimation { target: box; property: "scale"; to: 1; duration: 120 }
            }
        }
    }
}
