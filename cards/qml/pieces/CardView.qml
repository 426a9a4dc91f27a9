import QtQuick

// A raised card behind a block of a chip screen: slightly rounded, with a soft shadow
// below it.
Item {
    id: card
    default property alias content: body.data
    property color color: "white"
    property real radius: 2

    Rectangle {
        x: 0
        y: 3
        width: card.width
        height: card.height
        radius: card.radius + 2
        color: "black"
        opacity: 0.12
    }
    Rectangle {
        id: body
        anchors.fill: parent
        radius: card.radius
        color: card.color
        border.width: 1
        border.color: "#14000000"
    }
}
