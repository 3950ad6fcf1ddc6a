import QtQuick

// Tells the views below whether TV mode is on.
Item {
    property bool tv: false
}
