import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Payments

// A saved bank card: a card symbol and the name it was saved under.
Item {
    id: row
    required property SavedCard2ViewCell cell
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 24
            radius: 4
            color: Theme.brandBlue
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 6 }
                height: 4
                color: "#0d3f8a"
            }
        }
        OutletLabel {
            outlet: row.cell.cardName
            Layout.fillWidth: true
            font.pixelSize: 16
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        Label {
            text: "›"
            font.pixelSize: 22
            color: Theme.secondaryText
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: Theme.margin }
        height: 1
        color: Theme.separator
    }
}
