import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Murvo.Ui

ProgressBar {
    property ProgressOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    from: 0
    to: 1
    // More than the limit shows a full bar.
    value: outlet ? Math.max(0, Math.min(1, outlet.progress)) : 0
    Material.accent: outlet && outlet.tintColor.a > 0 ? outlet.tintColor : Theme.brandBlue
}
