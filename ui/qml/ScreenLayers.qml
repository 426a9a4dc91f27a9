pragma Singleton
import QtQuick

// Layers the app lays over every screen: set once by the app (the toast overlay, which
// belongs to a module above this one).
QtObject {
    property Component toastLayer: null
}
