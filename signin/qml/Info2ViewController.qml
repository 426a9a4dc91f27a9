import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// Help: where answers are, and who to call or write to about what.
Item {
    id: screen
    required property Info2ViewController controller

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.margins: 20
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 10

            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Ответы на частые вопросы — как привязать браслет, пополнить счёт или заблокировать "
                    + "утерянный чип — собраны в справочном центре."
            }
            OutletButton { outlet: screen.controller.btnFAQ; Layout.fillWidth: true }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 12
                wrapMode: Text.WordWrap
                font.bold: true
                text: "Платежи, пополнения и списания"
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                opacity: 0.8
                text: "Поддержка платёжного оператора ответит на вопросы об операциях по счёту."
            }
            OutletButton { outlet: screen.controller.btnDunmarkTel; flat: true; Layout.fillWidth: true }
            OutletButton { outlet: screen.controller.btnDunmarkMail; flat: true; Layout.fillWidth: true }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 12
                wrapMode: Text.WordWrap
                font.bold: true
                text: "Браслеты и приложение"
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                opacity: 0.8
                text: "Служба поддержки производителя поможет с браслетом, чипом и работой приложения."
            }
            OutletButton { outlet: screen.controller.btnMurvoTel; flat: true; Layout.fillWidth: true }
            OutletButton { outlet: screen.controller.btnMurvoMail; flat: true; Layout.fillWidth: true }
        }
    }
}
