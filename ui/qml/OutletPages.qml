import QtQuick
import QtQuick.Controls
import Murvo.Ui

PageIndicator {
    property PagesOutlet outlet
    objectName: outlet ? outlet.name : ""
    visible: outlet ? !outlet.hidden : false
    count: outlet ? outlet.numberOfPages : 0
    currentIndex: outlet ? outlet.currentPage : 0
}
