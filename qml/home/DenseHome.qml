import QtQuick

// The home of the control layout: every shelf dense, no featured title, live channels first.
ShelfHome {
    home: "dense"
}
