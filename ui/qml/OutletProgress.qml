import QtQuick
import QtQuick.Controls

ProgressBar {
    property var outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    value: outlet ? outlet.progress : 0
}
