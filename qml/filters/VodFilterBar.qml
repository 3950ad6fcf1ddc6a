import QtQuick
import Kestrovane.Filters

// The filter bar above a list of films, series or anime titles: `viewKey` selects the list's own
// filter ("movie", "series", "anime", or a browse page's key), `noun` names the list in the plural
// ("movies", "series", "anime").
FilterBar {
    viewKey: "movie"
    noun: "movies"
}
