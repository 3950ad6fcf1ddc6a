import QtQuick

// Host of the idle screensaver: after `idleMinutes` without input (0 = never) it shows today's
// pictures with the time. The screensaver itself comes with the interface kit.
Item {
    property int idleMinutes: 0
    property bool use24h: true
}
