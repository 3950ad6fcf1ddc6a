import QtQuick

// The floating mini player window above every route; it comes with playback.
Item {
}
