#pragma once
// What the grids of the library share (a browse tab, the Anime tab): the category chips, "All"
// first and then one chip per category, and a tile that opens its item with the whole list shown
// as the queue.
#include "item_router.h"
#include "l10n/l10n.h"
#include "models/media.h"

#include <QStringList>
#include <optional>

namespace kv::chips {

// The kind of a browse tab's name ("live", "movie", "series"); any other name is live.
inline MediaKind tabKind(const QString &name) {
    if (name == u"movie") return MediaKind::movie;
    if (name == u"series") return MediaKind::series;
    return MediaKind::live;
}

// The noun of the film filter bar for a kind ("movies", "series"); none for live channels.
inline QString filterNoun(MediaKind kind) {
    switch (kind) {
    case MediaKind::movie:
        return QStringLiteral("movies");
    case MediaKind::series:
        return QStringLiteral("series");
    case MediaKind::live:
        break;
    }
    return {};
}

// "All" (translated) and the category names in their order.
inline QStringList labels(const CategoryList &categories) {
    QStringList out{kv::tr(QStringLiteral("All"))};
    for (const Category &c : categories)
        out << c.name;
    return out;
}

// The chip of `category`: 0 for none or for one that is not among `categories`.
inline int chipOf(const CategoryList &categories, const std::optional<QString> &category) {
    if (!category) return 0;
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (categories.at(i).id == *category) return int(i) + 1;
    return 0;
}

// The category of chip `index`: none for "All" and for a chip that is not there.
inline std::optional<QString> categoryAt(const CategoryList &categories, int index) {
    if (index > 0 && index <= categories.size()) return categories.at(index - 1).id;
    return std::nullopt;
}

// Opens the item at `row` with `items` as the queue; nothing outside the list.
inline void open(const ItemList &items, int row) {
    if (row >= 0 && row < items.size()) ItemRouter::instance().openItem(*items.at(row), items);
}

// The key of the item at `row`; empty outside the list.
inline QString keyAt(const ItemList &items, int row) {
    return row >= 0 && row < items.size() ? items.at(row)->key() : QString();
}

} // namespace kv::chips
