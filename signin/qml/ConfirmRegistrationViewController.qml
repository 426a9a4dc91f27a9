import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murvo.Ui
import Murvo.SignIn

// The details once more before the account is created.
Item {
    id: screen
    required property ConfirmRegistrationViewController controller

    component Row2: ColumnLayout {
        property alias caption: captionLabel.text
        property alias outlet: valueLabel.outlet
        spacing: 2
        Layout.fillWidth: true
        Label { id: captionLabel; opacity: 0.7 }
        OutletLabel { id: valueLabel; Layout.fillWidth: true; font.pixelSize: 17 }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Label {
            text: "Проверьте данные"
            font.pixelSize: 20
            font.bold: true
        }
        Row2 { caption: "Фамилия"; outlet: screen.controller.lblSurname }
        Row2 { caption: "Имя"; outlet: screen.controller.lblName }
        Row2 { caption: "Отчество"; outlet: screen.controller.lblMiddleName }
        Row2 { caption: "Электронная почта"; outlet: screen.controller.lblEmail }
        Row2 { caption: "Телефон"; outlet: screen.controller.lblTel }
        Row2 { caption: "Код из SMS"; outlet: screen.controller.lblCode }
        OutletActivity {
            outlet: screen.controller.loading
            Layout.alignment: Qt.AlignHCenter
        }
        Item { Layout.fillHeight: true }
        OutletButton {
            outlet: screen.controller.btnNext
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
        OutletButton {
            outlet: screen.controller.btnBack
            Layout.fillWidth: true
            Layout.preferredHeight: 48
        }
    }
}
