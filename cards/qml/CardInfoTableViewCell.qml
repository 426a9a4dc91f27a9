import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.Cards

// The chip on a raised card: its name (or the field that renames it), number, dates,
// balance and a picture that tells a blocked chip from a working one.
Item {
    id: row
    required property CardInfoTableViewCell cell
    implicitHeight: content.implicitHeight + 2 * Theme.margin + 24

    CardView {
        anchors.fill: parent
        anchors.margins: 12
        radius: 12
        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.margin
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                OutletLabel {
                    outlet: row.cell.lblCardName
                    Layout.fillWidth: true
                    font.pixelSize: 20
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
                OutletField {
                    outlet: row.cell.editName
                    Layout.fillWidth: true
                    font.pixelSize: 17
                }
                OutletButton {
                    outlet: row.cell.btnEdit
                    Layout.preferredWidth: Theme.touchTarget
                    Layout.preferredHeight: Theme.touchTarget
                    icon.width: 22
                    icon.height: 22
                    AccessibleInfo { name: "Переименовать" }
                }
                OutletButton {
                    outlet: row.cell.btnSave
                    Layout.preferredHeight: Theme.touchTarget
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        text: "Номер счёта"
                        color: Theme.secondaryText
                        font.pixelSize: 13
                    }
                    OutletLabel {
                        outlet: row.cell.lblCardNumber
                        Layout.fillWidth: true
                        font.pixelSize: 15
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                    Label {
                        text: "Активирован"
                        color: Theme.secondaryText
                        font.pixelSize: 13
                    }
                    OutletLabel {
                        outlet: row.cell.lblActivationTime
                        Layout.fillWidth: true
                        font.pixelSize: 15
                    }
                    Label {
                        text: "Действителен до"
                        color: Theme.secondaryText
                        font.pixelSize: 13
                    }
                    OutletLabel {
                        outlet: row.cell.lblExpTime
                        Layout.fillWidth: true
                        font.pixelSize: 15
                        font.bold: true
                    }
                }
                OutletImage {
                    outlet: row.cell.imageBlock
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72
                    Layout.alignment: Qt.AlignTop
                }
            }
            Label {
                text: "Баланс"
                color: Theme.secondaryText
                font.pixelSize: 13
            }
            OutletLabel {
                outlet: row.cell.lblBalance
                Layout.fillWidth: true
                font.pixelSize: 28
                font.bold: true
                color: Theme.brandBlue
                wrapMode: Text.NoWrap
            }
        }
    }
}
