import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The agreements: a heading, the documents with their links and, on the way into
// sign-in, the acceptance check with the buttons. Read from the settings the heading
// and the controls are hidden and the text starts right under the top edge.
Item {
    id: screen
    required property TermOfUse2ViewController controller
    readonly property ConstraintOutlet toTitle: controller.constraint2Title
    readonly property ConstraintOutlet toSafeArea: controller.constraint2SafeArea
    readonly property bool underTitle: toTitle && toSafeArea && toTitle.priority > toSafeArea.priority

    OutletLabel {
        id: heading
        outlet: screen.controller.lblTitle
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
            OutletButton { outlet: screen.controller.btnMore1; flat: true; Layout.fillWidth: true }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Для работы сервиса мы обрабатываем ваш номер телефона, имя, адрес электронной почты "
                    + "и сведения об операциях. Мы храним их защищённо и не передаём третьим лицам, "
                    + "кроме случаев, предусмотренных законом."
            }
            OutletButton { outlet: screen.controller.btnMore2; flat: true; Layout.fillWidth: true }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Производитель отвечает за браслеты и тренчики с NFC-чипом и за это приложение; "
                    + "его политика описывает гарантию, обслуживание и замену чипа."
            }
            OutletButton { outlet: screen.controller.btnMore3; flat: true; Layout.fillWidth: true }
        }
    }

    ColumnLayout {
        id: controls
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            OutletCheckBox {
                outlet: screen.controller.btnAgree
            }
            OutletLabel {
                outlet: screen.controller.btnLabel
                Layout.fillWidth: true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OutletButton {
                outlet: screen.controller.btnBack
                flat: true
                Layout.preferredHeight: 48
            }
            OutletButton {
                outlet: screen.controller.btnNext
                Layout.fillWidth: true
                Layout.preferredHeight: 48
            }
        }
    }
}
