import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The agreements: a heading, the documents with their links and, on the way into
// sign-in, the acceptance check with the buttons. Read from the settings the heading
// and the controls are hidden and the text starts right under the top edge.
Item {
    id: screen
    property var controller
    readonly property var toTitle: controller ? controller.outlet("constraint2Title") : null
    readonly property var toSafeArea: controller ? controller.outlet("constraint2SafeArea") : null
    readonly property bool underTitle: toTitle && toSafeArea && toTitle.priority > toSafeArea.priority

    OutletLabel {
        id: heading
        outlet: screen.controller.outlet("lblTitle")
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 20 }
        font.pixelSize: 18
        font.bold: true
    }

    ScrollView {
        id: documents
        anchors {
            top: screen.underTitle ? heading.bottom : parent.top
            left: parent.left
            right: parent.right
            bottom: controls.top
            margins: 20
        }
        contentWidth: availableWidth

        ColumnLayout {
            width: documents.availableWidth
            spacing: 12

            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Приложение Corvane управляет счетами NFC-браслетов: показывает баланс и операции, "
                    + "пополняет счёт с банковской карты, задаёт лимиты и автопополнение.\n\n"
                    + "Платёжные операции выполняет платёжный оператор. Его политика описывает, как проводятся "
                    + "платежи, какие комиссии возможны и как оспорить операцию."
            }
            OutletButton { outlet: screen.controller.outlet("btnMore1"); flat: true; Layout.fillWidth: true }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Для работы сервиса мы обрабатываем ваш номер телефона, имя, адрес электронной почты "
                    + "и сведения об операциях. Мы храним их защищённо и не передаём третьим лицам, "
                    + "кроме случаев, предусмотренных законом."
            }
            OutletButton { outlet: screen.controller.outlet("btnMore2"); flat: true; Layout.fillWidth: true }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Производитель отвечает за браслеты и тренчики с NFC-чипом и за это приложение; "
                    + "его политика описывает гарантию, обслуживание и замену чипа."
            }
            OutletButton { outlet: screen.controller.outlet("btnMore3"); flat: true; Layout.fillWidth: true }
        }
    }

    ColumnLayout {
        id: controls
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            CheckBox {
                property var outlet: screen.controller.outlet("btnAgree")
                objectName: "btnAgree"
                visible: outlet ? !outlet.hidden : false
                checkState: outlet && outlet.selected ? Qt.Checked : Qt.Unchecked
                // The screen decides; the box only shows what it decided.
                nextCheckState: function() {
                    outlet.tap()
                    return outlet.selected ? Qt.Checked : Qt.Unchecked
                }
            }
            OutletLabel {
                id: agreeLabel
                outlet: screen.controller.outlet("btnLabel")
                Layout.fillWidth: true
                // Every tap counts, quick second taps too: two taps leave it as it was.
                TapHandler {
                    enabled: agreeLabel.outlet ? agreeLabel.outlet.userInteractionEnabled : false
                    onTapped: screen.controller.tapBtnLabel()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutletButton {
                outlet: screen.controller.outlet("btnBack")
                flat: true
                Layout.preferredHeight: 48
            }
            OutletButton {
                outlet: screen.controller.outlet("btnNext")
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
        }
    }
}
