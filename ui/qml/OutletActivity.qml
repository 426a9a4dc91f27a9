import QtQuick
import QtQuick.Controls
import Murvo.Ui

BusyIndicator {
    property ActivityOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    running: outlet ? outlet.animating || !outlet.hidden : false
    AccessibleInfo { name: "Загрузка" }
}
