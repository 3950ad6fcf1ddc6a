#pragma once
// The rules of the index home, apart from any state: the word list with its counts and tabs, the
// selection that a view starts from, the size of the words, the panel's heading, notice and icon,
// and the line under an item's name.
#include "models/media.h"

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace kv::indexhome {

// One word of the list: its English label (which also tells the entries apart), its count and the
// shell tab it leads to.
struct Entry {
    QString label;
    std::optional<int> count;
    std::optional<int> tab;
    bool operator==(const Entry &o) const = default;
};

// What the word list is made from.
struct Facts {
    int live = 0;
    int recents = 0;
    int movies = 0;
    int series = 0;
    bool animeVisible = false;
    int animeCount = 0;
    bool pellixVisible = false;
};

// "Live now", "Continue", "Movies", "Series", "Anime" (when offered), "Pellix" (when offered),
// "Guide", "Settings".
QList<Entry> entries(const Facts &facts);

// The row of "Continue".
inline constexpr int continueRow = 1;

// The stored selection, or "Continue" when there are recent titles and "Live now" otherwise; held
// within the list.
int selection(std::optional<int> stored, bool hasRecents, int entryCount);

// 64 when wide, else 15 % of the window's width within 40 to 72.
double wordSize(bool wide, double windowWidth);

// The panel's heading (English, looked up where it is shown), its notice when it has no items
// (English) and its icon when it shows no poster ("tune" for Settings, else "play_arrow").
QString heading(const QString &label, int recents);
QString emptyText(const QString &label);
QString icon(const QString &label);

// Which items the panel of an entry lists: the first three of these.
enum class PanelSource { none, live, recents, movies, series };
PanelSource panelSource(const QString &label);

// "Resume {whole minutes} min" when the item has a saved position, else its kind ("Series",
// "Movie", "Live channel"); never translated.
QString sub(const MediaItem &item, std::optional<std::chrono::milliseconds> resume);

} // namespace kv::indexhome
