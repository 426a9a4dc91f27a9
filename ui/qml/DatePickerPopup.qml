import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui

// A date-only picker: a month of days with the weekdays above and arrows to page months.
// Every day tapped is reported at once, as a wheel picker reports each change.
Popup {
    id: popup
    property date date: new Date()
    signal picked(date date)

    readonly property int shownMonth: grid.month
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 320
    padding: 12

    onAboutToShow: {
        const d = isNaN(popup.date.getTime()) ? new Date() : popup.date
        grid.year = d.getFullYear()
        grid.month = d.getMonth()
    }

    function page(step) {
        let m = grid.month + step
        let y = grid.year
        if (m < 0) { m = 11; y -= 1 }
        if (m > 11) { m = 0; y += 1 }
        grid.month = m
        grid.year = y
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                text: "‹"
                font.pixelSize: 22
                AccessibleInfo { name: "Предыдущий месяц" }
                onClicked: popup.page(-1)
            }
            Label {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.bold: true
                text: grid.title
            }
            ToolButton {
                objectName: "nextMonth"
                text: "›"
                font.pixelSize: 22
                AccessibleInfo { name: "Следующий месяц" }
                onClicked: popup.page(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            delegate: Label {
                id: day
                required property var model
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: model.month === grid.month ? 1 : 0.35
                text: model.day
                font.bold: model.year === popup.date.getFullYear() && model.month === popup.date.getMonth()
                           && model.day === popup.date.getDate()
                background: Rectangle {
                    radius: height / 2
                    color: day.font.bold ? "#e3ecfa" : "transparent"
                }
            }
            onClicked: function(date) {
                popup.date = date
                popup.picked(date)
            }
        }
        Button {
            objectName: "pickerDone"
            Layout.alignment: Qt.AlignRight
            text: "Готово"
            flat: true
            onClicked: popup.close()
        }
    }
}
