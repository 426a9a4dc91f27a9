import QtQuick
import QtQuick.Controls
import Murvo.Ui

// A text field outlet. Every edit goes to the controller's filter; the field then shows
// whatever text the controller kept. A field whose input is a date picker opens the
// picker instead of taking keystrokes.
TextField {
    id: field
    property TextFieldOutlet outlet
    objectName: outlet ? outlet.name : ""
    placeholderText: outlet ? outlet.placeholder : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    opacity: outlet ? outlet.alpha : 1
    readOnly: outlet ? !outlet.acceptsTyping : false
    echoMode: outlet && outlet.secure ? TextInput.Password : TextInput.Normal
    inputMethodHints: outlet && outlet.keyboard === "number" ? Qt.ImhDigitsOnly : Qt.ImhNone
    text: outlet ? outlet.text : ""
    color: outlet && outlet.textColor.a > 0 ? outlet.textColor : Theme.text
    AccessibleInfo { name: field.placeholderText.length > 0 ? field.placeholderText : (field.outlet ? field.outlet.name : "") }

    onTextEdited: {
        if (!outlet)
            return
        const wanted = text
        outlet.replaceAll(wanted)
        // Show the controller's text, not the raw keystrokes.
        if (text !== outlet.text)
            text = outlet.text
        cursorPosition = text.length
    }
    onActiveFocusChanged: {
        if (!outlet)
            return
        if (activeFocus) {
            outlet.beginEditing()
            if (outlet.datePicker)
                picker.open()
        } else {
            outlet.endEditing()
        }
    }
    onAccepted: if (outlet) outlet.returnPressed()
    // The controller ends editing (a tap outside, the return key): the keyboard goes.
    Connections {
        target: field.outlet
        function onEditingEnded() { if (field.activeFocus) field.focus = false }
    }

    DatePickerPopup {
        id: picker
        objectName: field.objectName + "_picker"
        date: field.outlet ? field.outlet.pickerDate : new Date()
        onPicked: function(date) { if (field.outlet) field.outlet.pickDate(date) }
        onClosed: if (field.outlet) field.outlet.endEditing()
    }
    MouseArea {
        anchors.fill: parent
        enabled: field.outlet ? field.outlet.datePicker && !field.outlet.acceptsTyping && field.enabled : false
        onClicked: { field.forceActiveFocus(); picker.open() }
    }
}
