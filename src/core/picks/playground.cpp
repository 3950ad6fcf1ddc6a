/*
 * Decides which catalogue items count as kids items, sorts them onto the Playground tiles and does
 * the bedtime arithmetic. Kids items come from categories whose name reads as kids and not adult,
 * matched within each kind. A TileMatcher then tests each item against a tile by kind, by favorite
 * key, or by a word pattern on its category name or title. The bedtime helpers all parse the
 * setting through _bed and share one rule: the lock runs from bedtime until 05:00 the next
 * morning.
 */
#include "picks/playground.h"
#include "library/library_view.h"

#include <QHash>
#include <QRegularExpression>

namespace kv {

namespace {
QRegularExpression ci(const char *p) {
    return QRegularExpression(QString::fromLatin1(p), QRegularExpression::CaseInsensitiveOption);
}

const QRegularExpression &cartoonPattern() {
    static const QRegularExpression re = ci("cartoon|animat|anime|toon");
    return re;
}
const QRegularExpression &songsPattern() {
    static const QRegularExpression re = ci("music|song|nursery|rhyme|karaoke|sing");
    return re;
}
const QRegularExpression &learnPattern() {
    static const QRegularExpression re =
        ci("educat|learn|science|nature|animal|school|abc|number|documentar");
    return re;
}
const QRegularExpression &sleepyPattern() {
    static const QRegularExpression re = ci("sleep|lullab|calm|bedtime|relax|stor(y|ies)");
    return re;
}

struct TileLook {
    const char *label;
    const char *icon;
    const char *color;
    bool darkText;
};

// The table follows PlayTile's declaration order, so the enum value is the index.
const TileLook &lookOf(PlayTile t) {
    static const TileLook looks[] = {
        {"Cartoons", "animation", "#FF7A59", false}, {"Movies", "movie", "#5B6CFF", false},
        {"Songs", "music_note", "#FFC93C", true},    {"Learn", "school", "#2EC4B6", true},
        {"Favorites", "favorite", "#FF5D8F", false}, {"Sleepy time", "bedtime", "#3D348B", false},
    };
    return looks[int(t)];
}

// The ids of the kids categories of one kind.
QSet<QString> kidsIds(const CategoryList &categories) {
    QSet<QString> ids;
    for (const Category &c : categories)
        if (isKidsCategoryName(c.name) && !isAdultCategoryName(c.name)) ids.insert(c.id);
    return ids;
}

constexpr qint64 kMinuteMs = 60'000;
// The hour the bedtime lock ends.
constexpr int kMorningHour = 5;
} // namespace

const QList<PlayTile> &allPlayTiles() {
    static const QList<PlayTile> all = {PlayTile::cartoons, PlayTile::movies,    PlayTile::songs,
                                        PlayTile::learn,    PlayTile::favorites, PlayTile::sleepy};
    return all;
}

QString playTileLabel(PlayTile t) {
    return QString::fromLatin1(lookOf(t).label);
}
QString playTileIcon(PlayTile t) {
    return QString::fromLatin1(lookOf(t).icon);
}
QString playTileColor(PlayTile t) {
    return QString::fromLatin1(lookOf(t).color);
}
bool playTileDarkText(PlayTile t) {
    return lookOf(t).darkText;
}

ItemList kidsItems(const Catalog &catalog) {
    // Each kind keeps its own category ids: a film is a kids item only through a kids film
    // category, never because a live or series category happens to share its id.
    const QSet<QString> movieIds = kidsIds(catalog.movieCategories);
    const QSet<QString> seriesIds = kidsIds(catalog.seriesCategories);
    const QSet<QString> liveIds = kidsIds(catalog.liveCategories);
    ItemList::Vector out;
    auto take = [&](const ItemList &items, const QSet<QString> &ids) {
        // A kind with no kids category is skipped without walking its items.
        if (ids.isEmpty()) return;
        for (const MediaItemPtr &item : items)
            if (item && ids.contains(item->cat)) out.push_back(item);
    };
    take(catalog.movies, movieIds);
    take(catalog.series, seriesIds);
    take(catalog.live, liveIds);
    return ItemList(std::move(out));
}

namespace {

// Which kids items belong to which tile: the patterns of the tiles and the category names by id.
class TileMatcher {
public:
    // QHash::insert replaces the name stored under an existing id, which is why the lists are
    // walked with live first and series last.
    explicit TileMatcher(const Catalog &catalog) {
        // Where ids repeat across kinds, series over films over live.
        for (const CategoryList *list :
             {&catalog.liveCategories, &catalog.movieCategories, &catalog.seriesCategories})
            for (const Category &c : *list)
                m_names.insert(c.id, c.name);
    }

    bool belongs(PlayTile tile, const MediaItem &item, const QSet<QString> &favoriteKeys) const {
        const QRegularExpression *pattern = nullptr;
        switch (tile) {
        case PlayTile::movies:
            // The movies and favorites tiles ignore names; any kids film belongs to Movies.
            return item.kind == MediaKind::movie;
        case PlayTile::favorites:
            return favoriteKeys.contains(item.key());
        case PlayTile::cartoons:
            // Every kids series counts as a cartoon; films and live channels need a cartoon word
            // in their category name or title.
            if (item.kind == MediaKind::series) return true;
            pattern = &cartoonPattern();
            break;
        case PlayTile::songs:
            pattern = &songsPattern();
            break;
        case PlayTile::learn:
            pattern = &learnPattern();
            break;
        case PlayTile::sleepy:
            pattern = &sleepyPattern();
            break;
        }
        // The category name is looked up by id alone, so it can come from another kind's category
        // with the same id. An unknown id gives an empty name, and then only the title is
        // searched.
        return pattern->match(m_names.value(item.cat)).hasMatch() || pattern->match(item.name).hasMatch();
    }

private:
    QHash<QString, QString> m_names;
};

} // namespace

ItemList playgroundItems(PlayTile tile, const Catalog &catalog, const QSet<QString> &favoriteKeys) {
    return playgroundItems(tile, catalog, kidsItems(catalog), favoriteKeys);
}

ItemList playgroundItems(PlayTile tile, const Catalog &catalog, const ItemList &kids,
                         const QSet<QString> &favoriteKeys) {
    const TileMatcher matcher(catalog);
    ItemList::Vector out;
    for (const MediaItemPtr &item : kids)
        if (matcher.belongs(tile, *item, favoriteKeys)) out.push_back(item);
    return ItemList(std::move(out));
}

QList<PlayTile> playTilesWithItems(const Catalog &catalog, const ItemList &kids,
                                   const QSet<QString> &favoriteKeys) {
    const TileMatcher matcher(catalog);
    QList<PlayTile> out;
    for (PlayTile tile : allPlayTiles())
        for (const MediaItemPtr &item : kids)
            if (matcher.belongs(tile, *item, favoriteKeys)) {
                out << tile;
                break;
            }
    return out;
}

std::optional<QDateTime> _bed(const QDateTime &now, const QString &bedtime) {
    // Anchored, so the whole text must be the time: "7:30" and "19:05" match, "7:3" and " 19:05"
    // do not.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,2}):([0-9]{2})")));
    const QRegularExpressionMatch m = re.match(bedtime);
    if (!m.hasMatch()) return std::nullopt;
    const int hour = m.captured(1).toInt(), minute = m.captured(2).toInt();
    if (hour > 23 || minute > 59) return std::nullopt; // not a time of day
    // The lock lasts from bedtime until 05:00: a bedtime before 05:00 would keep the home locked
    // from midnight on, all day long, so it counts as none.
    if (hour < kMorningHour) return std::nullopt;
    // The date is today's in local time, so the bedtime always falls on the current local day,
    // even after midnight.
    const QDateTime bed(now.toLocalTime().date(), QTime(hour, minute));
    // A time that the clocks skip on the night they go forward falls to the moment after the gap.
    if (!bed.isValid()) return QDateTime::fromMSecsSinceEpoch(bed.toMSecsSinceEpoch());
    return bed;
}

bool pastBedtime(const QDateTime &now, const QString &bedtime) {
    const std::optional<QDateTime> bed = _bed(now, bedtime);
    if (!bed) return false;
    // The second test covers the small hours, when today's bedtime is still ahead: with bedtime
    // 20:30, 02:00 is past bedtime although it is before 20:30.
    return now >= *bed || now.toLocalTime().time().hour() < kMorningHour;
}

std::optional<qint64> untilBedtime(const QDateTime &now, const QString &bedtime) {
    const std::optional<QDateTime> bed = _bed(now, bedtime);
    // Checking pastBedtime first keeps the span to the upcoming bedtime: at 04:00 with bedtime
    // 20:30 the lock is on, so none is returned rather than the span to 20:30.
    if (!bed || pastBedtime(now, bedtime)) return std::nullopt;
    return bed->toMSecsSinceEpoch() - now.toMSecsSinceEpoch();
}

QString bedtimeLabel(qint64 durationMs) {
    // Whole minutes, truncated: 59,999 ms gives 0 and "Bedtime now", and 5,400,000 ms gives 90 and
    // "Bedtime in 1 h 30 min".
    const qint64 m = durationMs / kMinuteMs;
    if (m < 1) return QStringLiteral("Bedtime now");
    if (m < 60) return QStringLiteral("Bedtime in %1 min").arg(m);
    return QStringLiteral("Bedtime in %1 h %2 min").arg(m / 60).arg(m % 60);
}

} // namespace kv
