pragma Singleton
import QtQuick

// Colours and sizes the views share.
QtObject {
    readonly property color systemBlue: "#007aff"
    readonly property color brandBlue: "#155dc6"
    readonly property color stripBlue: "#256fce"
    readonly property color pink: "#ff3a79"
    readonly property color green: "#14d2a4"
    readonly property color danger: "#d32f2f"
    readonly property color text: "#1c1c1e"
    readonly property color secondaryText: "#5f6368"
    readonly property color disabledText: "#9e9e9e"
    readonly property color separator: "#1f000000"
    readonly property color background: "#ffffff"
    readonly property color groupedBackground: "#f2f2f7"
    readonly property color cardBackground: "#ffffff"
    readonly property color highlight: "#14000000"
    readonly property int touchTarget: 44
    readonly property int margin: 16
}
