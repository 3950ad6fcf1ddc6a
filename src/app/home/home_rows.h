#pragma once
// The rows of the shelf homes and the sections of the spotlight home, worked out from what the
// application state shows: the library view, the recents, the favourite items, the
// recommendation and the profile's collections. Pure functions over those values, so that the
// rows can be told apart from their drawing.
#include "library/recommendations.h"
#include "models/media.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kv {

class AppState;

// One titled row of poster tiles (a section, for the spotlight home).
struct HomeRow {
    QString id;    // stays the same from one rebuild to the next ("live", "collection:Weekend")
    QString title; // English when fixedTitle (translated when shown), else shown as it is
    bool fixedTitle = true;
    ItemList items;
};

// What the homes are made from, read once from the application state.
struct HomeFacts {
    CatalogPtr shown;
    ItemList recents;
    ItemList favorites;
    std::optional<Recommendation> recommendation;
    QList<std::pair<QString, ItemList>> collections; // name, its items in the shown view
};

HomeFacts homeFacts(AppState &app);
// The very same library view and lists with the same items in the same order.
bool sameFacts(const HomeFacts &a, const HomeFacts &b);
// The same items in the same order (the same objects).
bool sameItems(const ItemList &a, const ItemList &b);

// The items in order, each item key kept only at its first occurrence.
ItemList uniqItems(const ItemList &items);
// The first n items (the list itself when it is not longer).
ItemList firstItems(const ItemList &items, qsizetype n);
// The featured item: the first film of the view, else its first live channel, else none.
MediaItemPtr featuredItem(const Catalog &shown);
// The title a home's large card offers: the most recently watched one (to resume), else the
// featured item of the view (none without a view).
struct FeaturedPick {
    MediaItemPtr item;
    bool resume = false; // it came from the recently watched list
};
FeaturedPick resumeOrFeatured(const ItemList &recents, const Catalog *shown);
// The line under a card's name: the translated kind word ("Live", "Series", "Movie"), then
// "  ·  ★ " and the rating unless it is none, blank or "0".
QString kindAndRating(const MediaItem &item);

// The profile's own rows: the recommendation, then one per collection in stored order (empty rows
// included: a shelf without items draws nothing).
QList<HomeRow> personalShelves(const HomeFacts &facts);
// The same as sections: the recommendation with at least one item, then the collections with at
// least one item in the shown view.
QList<HomeRow> personalSections(const HomeFacts &facts);

// The shelves of the marquee home below its featured title, and of the dense home, without the
// rows that would draw nothing.
QList<HomeRow> marqueeRows(const HomeFacts &facts);
QList<HomeRow> denseRows(const HomeFacts &facts);
// The shelves below the daylight home's live strip (continue, my list, personal, films, series) and
// below the glass home's strips (the same without "Continue watching", which is a strip there).
QList<HomeRow> daylightRows(const HomeFacts &facts);
QList<HomeRow> glassRows(const HomeFacts &facts);
// The sections the spotlight home hands on ("All" always, the others only when not empty).
QList<HomeRow> spotlightSections(const HomeFacts &facts);

} // namespace kv
