#pragma once
// The rules of the Discover page without a window: the six film-data lists it loads, the rows made
// of a finished load (each title looked up in the library, owned-only leaving out the titles the
// library lacks, empty rows left out) and the texts of a title's about sheet.
#include "metadata/detail_logic.h"
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kv::discover {

// One list of the page: the film-data path, the row title (English, translated when shown) and
// whether it lists series.
struct ListSpec {
    const char *path;
    const char *title;
    bool series;
};

inline constexpr std::array<ListSpec, 6> kLists{{
    {"trending/movie/week", "Trending movies", false},
    {"trending/tv/week", "Trending series", true},
    {"movie/popular", "Popular movies", false},
    {"tv/popular", "Popular series", true},
    {"movie/top_rated", "Top rated movies", false},
    {"tv/top_rated", "Top rated series", true},
}};

// A finished load: one entry per list of kLists, in that order; none for a list that failed.
using Loaded = QList<std::optional<QList<DiscoverTitle>>>;

// True when there is nothing to show but the failure: no entries, or every one failed.
bool allFailed(const Loaded &lists);

struct Card {
    DiscoverTitle title;
    MediaItemPtr item; // the library's copy, or none
    bool operator==(const Card &) const = default;
};

struct Row {
    int list = 0;  // position in kLists
    QString title; // translated
    QList<Card> cards;
    bool operator==(const Row &) const = default;
};

// The rows of a load, in list order: a row per list that answered, with a card per title in the
// order the service gave them; with `ownedOnly` only the titles the library has. A row without
// cards is left out.
QList<Row> buildRows(const Loaded &lists, const LibraryMatcher &matcher, bool ownedOnly);

// The about sheet's heading: the title, and " (year)" when the year is known.
QString aboutHeading(const DiscoverTitle &title);
// "★ 7.4" (one decimal), or empty without a vote.
QString voteText(const DiscoverTitle &title);
// The overview, or the note that there is none (translated).
QString aboutText(const DiscoverTitle &title);

} // namespace kv::discover
