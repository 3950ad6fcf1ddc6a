import QtQuick
import Kestrovane.Filters

// The filter bar above the lists of live channels; `count` is how many channels the list shows.
FilterBar {
    viewKey: "live"
}
