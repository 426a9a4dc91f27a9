import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Lays out any screen that has no view of its own: its outlets in order, top to bottom.
Item {
    id: screen
    property var controller

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: 12
            Repeater {
                model: screen.controller ? screen.controller.outlets : []
                delegate: Loader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: modelData.kind === "table" ? 400 : (item ? item.implicitHeight : 0)
                    sourceComponent: {
                        switch (modelData.kind) {
                        case "label": return labelPiece
                        case "button": return buttonPiece
                        case "field": return fieldPiece
                        case "image": return imagePiece
                        case "activity": return activityPiece
                        case "progress": return progressPiece
                        case "pages": return pagesPiece
                        case "switch": return switchPiece
                        case "table": return tablePiece
                        default: return null
                        }
                    }
                    property var outletObject: modelData
                }
            }
        }
    }
    Component { id: labelPiece; OutletLabel { outlet: parent ? parent.outletObject : null } }
    Component { id: buttonPiece; OutletButton { outlet: parent ? parent.outletObject : null } }
    Component { id: fieldPiece; OutletField { outlet: parent ? parent.outletObject : null } }
    Component { id: imagePiece; OutletImage { outlet: parent ? parent.outletObject : null; height: 160 } }
    Component { id: activityPiece; OutletActivity { outlet: parent ? parent.outletObject : null } }
    Component { id: progressPiece; OutletProgress { outlet: parent ? parent.outletObject : null } }
    Component { id: pagesPiece; OutletPages { outlet: parent ? parent.outletObject : null } }
    Component { id: switchPiece; OutletSwitch { outlet: parent ? parent.outletObject : null } }
    Component { id: tablePiece; OutletTable { outlet: parent ? parent.outletObject : null } }

    MouseArea {
        anchors.fill: parent
        z: -1
        onClicked: if (screen.controller) screen.controller.endEditing()
    }
}
