import QtQuick
import QtQuick.Controls

// A text field outlet. Every edit goes to the controller's filter; the field then shows
// whatever text the controller kept.
TextField {
    id: field
    property var outlet
    objectName: outlet ? outlet.name : ""
    placeholderText: outlet ? outlet.placeholder : ""
    visible: outlet ? !outlet.hidden : false
    enabled: outlet ? outlet.enabled : false
    opacity: outlet ? outlet.alpha : 1
    echoMode: outlet && outlet.secure ? TextInput.Password : TextInput.Normal
    inputMethodHints: outlet && outlet.keyboard === "number" ? Qt.ImhDigitsOnly : Qt.ImhNone
    text: outlet ? outlet.text : ""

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
    onActiveFocusChanged: if (outlet) { activeFocus ? outlet.beginEditing() : outlet.endEditing() }
    onAccepted: if (outlet) outlet.returnPressed()
}
