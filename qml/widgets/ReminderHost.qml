import QtQuick

// Host of the reminder banner: raises the banner of a due reminder and opens the channel of a
// tapped reminder notification. The banner comes with the interface kit.
Item {
}
