import QtQuick

// The home of the marquee layout: the featured title on top, then the shelves.
ShelfHome {
    home: "marquee"
}
