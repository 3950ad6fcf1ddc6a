#pragma once
// The library as the current profile and settings want to see it (adult categories blocked, a
// kids profile kept to kids categories, chosen items hidden, lists sorted by name, duplicate
// channels merged, channel edits applied), and the anime categories and titles of a catalogue.
#include "models/media.h"
#include "sources/channel_edits.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <utility>

namespace kv {

// Name rules for categories and titles (letter case ignored).
bool isKidsCategoryName(const QString &name);
bool isAdultCategoryName(const QString &name);
bool isAnimeCategoryName(const QString &name);
bool isAnimeTitle(const QString &name); // a title marked "[Anime]" or "(anime)"

// Builds the view. alternates (emptied by the caller) receives, when merging, the copies folded
// into each kept channel. deadKeys rank duplicates; hiddenKeys are left out of every list. When no
// rule applies the very same catalogue object comes back; otherwise a new catalogue that shares
// the item values of the input (only renamed channels and channels that borrowed a poster or
// guide id are new values).
CatalogPtr buildView(const CatalogPtr &catalog, QHash<QString, ItemList> &alternates,
                     const ChannelEdits &edits, const QSet<QString> &deadKeys, bool hideAdult,
                     const QSet<QString> &hiddenKeys, bool kids, bool merge, bool sortAz);

// The anime categories of a kind and its anime items (in an anime category, or marked as anime
// in the title), both in catalogue order.
std::pair<CategoryList, ItemList> animeOf(const Catalog &catalog, MediaKind kind);

} // namespace kv
