import QtQuick
import QtQuick.Controls

BusyIndicator {
    property var outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    running: outlet ? outlet.animating || !outlet.hidden : false
}
