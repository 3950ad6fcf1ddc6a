/*
 * Computes the spotlight wall's rules as pure functions over plain values. Browse sections come
 * from one pass over the items through a table from category id to category position. The wide
 * choice, the tile sizes scaled by the poster setting, and the pill and resume texts all work from
 * whole minutes of a position.
 */
#include "spotlight_rules.h"

#include "l10n/l10n.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace kv::spotlight {

// Items whose category id matches no category of the kind still stay in "All", but they land in no
// category section.
QList<HomeRow> browseSections(const Catalog &shown, MediaKind kind, const ItemList &all) {
    const CategoryList &categories = shown.categoriesOf(kind);
    QHash<QString, qsizetype> slot;
    slot.reserve(categories.size());
    for (qsizetype i = 0; i < categories.size(); ++i)
        slot.insert(categories.at(i).id, i); // a repeated id keeps its first place, as the chips do
    std::vector<ItemList::Vector> parts(size_t(categories.size()));
    for (const MediaItemPtr &item : all) {
        const auto at = slot.constFind(item->cat);
        if (at != slot.constEnd()) parts[size_t(*at)].push_back(item);
    }
    QList<HomeRow> out;
    out.reserve(categories.size() + 1);
    out.append(HomeRow{QStringLiteral("all"), QStringLiteral("All"), true, all});
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const Category &c = categories.at(i);
        // A repeated id: the later category lists the same items as the first.
        const qsizetype from = slot.value(c.id);
        // The key uses the position, so repeated ids still give distinct keys. Only the first
        // holder of an id moves its part out. A repeat copies from out.at(from + 1) because out[0]
        // is "All".
        out.append(HomeRow{QStringLiteral("category:") + QString::number(i), c.name, false,
                           from == i ? ItemList(std::move(parts[size_t(i)])) : out.at(from + 1).items});
    }
    return out;
}

bool allLive(const ItemList &items) {
    return !items.isEmpty() && std::all_of(items.begin(), items.end(),
                                           [](const MediaItemPtr &i) { return i->kind == MediaKind::live; });
}

// Example: index 5 with count 3 gives 2, and index -1 gives 0. A count of 0 or less gives 0, which
// keeps std::clamp from getting a high bound below its low one.
int heldIndex(int index, int count) {
    return count <= 0 ? 0 : std::clamp(index, 0, count - 1);
}

bool wide(bool tv, double width) {
    return tv || width >= 800;
}

// Example: wide, all live, poster size 1.5 gives a width of 210 × 1.5 = 315 at aspect 1.6. Narrow
// posters give 190 × size at 2/3.
TileSizes tileSizes(bool wide, bool allLive, double posterSize) {
    TileSizes s;
    s.aspect = allLive ? 1.6 : 2.0 / 3.0;
    s.maxWidth = (wide ? (allLive ? 210 : 150) : (allLive ? 260 : 190)) * posterSize;
    s.hSpacing = wide ? 14 : 12;
    s.vSpacing = wide ? 18 : 12;
    return s;
}

// duration_cast truncates toward zero, so 59 s gives 0 and −90 s gives −1, which std::max lifts to
// 0.
qint64 wholeMinutes(std::chrono::milliseconds position) {
    return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::minutes>(position).count());
}

QStringList pills(const MediaItem &item, std::optional<std::chrono::milliseconds> position) {
    QStringList out;
    // A missing rating becomes an empty string, and trimming turns a blank one into an empty one,
    // so the check below drops both.
    const QString rating = item.rating.value_or(QString()).trimmed();
    if (!rating.isEmpty() && rating != u"0") out.append(QStringLiteral("★ ") + rating);
    if (position) out.append(QStringLiteral("Resume %1 min").arg(wholeMinutes(*position)));
    return out;
}

QString resumeLine(std::optional<std::chrono::milliseconds> position) {
    if (position) return QStringLiteral("Resume from %1 min").arg(wholeMinutes(*position));
    return kv::tr(QStringLiteral("Continue watching"));
}

// Live, and any value outside the listed cases, falls through to "Live".
QString kindWord(MediaKind kind) {
    switch (kind) {
    case MediaKind::series:
        return QStringLiteral("Series");
    case MediaKind::movie:
        return QStringLiteral("Movie");
    case MediaKind::live:
        break;
    }
    return QStringLiteral("Live");
}

} // namespace kv::spotlight
