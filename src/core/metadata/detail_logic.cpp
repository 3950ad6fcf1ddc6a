/*
 * Makes the page-level choices for films, series and channels from item names: grouping versions
 * of one title, picking similar entries, reading picture quality, formatting runtimes, judging new
 * episodes and the next episode, and matching discovery titles to the library. Title keys combine
 * the cleaned, normalised name with the year from the item's cached facts. They are stored in each
 * item's memo. LibraryMatcher indexes films and series by cleaned name once, so each find is a
 * hash lookup followed by a year check.
 */
#include "metadata/detail_logic.h"

#include "library/search.h"
#include "library/vod_filter.h"
#include "util/text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace kv {

namespace {
QString cleanKey(const QString &name) { return normalizeSearch(cleanTitle(name)); }
} // namespace

const QString &titleKeyOf(const MediaItem &item) {
    if (!item.memo->titleReady) {
        QString key = cleanKey(item.name);
        // The year keeps different films of the same name apart: a name with 2019 and one with
        // 2020 get different keys.
        if (const auto year = yearOf(item)) key += u' ' + QString::number(*year);
        item.memo->titleKey = std::move(key);
        item.memo->titleReady = true;
    }
    return item.memo->titleKey;
}

ItemList versionsOf(const MediaItem &item, const ItemList &list) {
    QString first;
    for (const QString &w : cleanKey(item.name).split(u' ', Qt::SkipEmptyParts)) {
        first = w;
        break;
    }
    // A name that cleans to nothing has no versions.
    if (first.isEmpty()) return ItemList();
    const QString &key = keyOf(item);
    const QString &title = titleKeyOf(item);
    ItemList::Vector out;
    for (const MediaItemPtr &c : list) {
        // Entries with the item's own keyOf are skipped, which leaves the item itself out.
        if (c->kind != item.kind || keyOf(*c) == key) continue;
        // The substring test on the search key runs before titleKeyOf, which on first use cleans
        // and normalises the candidate's name.
        if (!searchKeyOf(*c).contains(first)) continue;  // cheap test first
        if (titleKeyOf(*c) != title) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const MediaItemPtr &a, const MediaItemPtr &b) { return qualityRankOf(a->name) > qualityRankOf(b->name); });
    return ItemList(std::move(out));
}

ItemList similarTo(const MediaItem &item, const ItemList &list, int limit) {
    const QString &key = keyOf(item);
    ItemList::Vector out;
    for (const MediaItemPtr &c : list) {
        if (c->kind == item.kind && c->cat == item.cat && keyOf(*c) != key) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const MediaItemPtr &a, const MediaItemPtr &b) { return ratingOf(*a) > ratingOf(*b); });
    // A negative limit becomes 0 and yields an empty list.
    if (limit < 0) limit = 0;
    if (out.size() > size_t(limit)) out.resize(size_t(limit));
    return ItemList(std::move(out));
}

namespace {
struct QualityTag {
    const char *tag;
    int rank;
    QRegularExpression pattern;
};
// Tags are tried in this order and the first match wins, so a name with both "1080p" and "hd" is
// rated 1080p. The patterns are lower case; qualityOf lowers the name first. "fhd" does not match
// the bare "hd" pattern, since \b needs a non-word character before the h.
const QList<QualityTag> &qualityTags() {
    static const QList<QualityTag> tags{
        {"4K", 4, QRegularExpression(QStringLiteral("\\b(4k|uhd|2160p)\\b"))},
        {"1080p", 3, QRegularExpression(QStringLiteral("\\b(fhd|1080p|1080i)\\b"))},
        {"720p", 2, QRegularExpression(QStringLiteral("\\b(720p|hd)\\b"))},
        {"SD", 1, QRegularExpression(QStringLiteral("\\b(sd|480p|360p)\\b"))},
    };
    return tags;
}
const QualityTag *qualityOf(const QString &name) {
    const QString lower = name.toLower();
    for (const QualityTag &t : qualityTags()) {
        if (t.pattern.match(lower).hasMatch()) return &t;
    }
    return nullptr;
}
} // namespace

std::optional<QString> qualityTagOf(const QString &name) {
    const QualityTag *t = qualityOf(name);
    return t ? std::optional(QString::fromLatin1(t->tag)) : std::nullopt;
}

int qualityRankOf(const QString &name) {
    const QualityTag *t = qualityOf(name);
    return t ? t->rank : 0;
}

QString formatRuntime(int minutes) {
    if (minutes < 1) return QString();
    // 135 gives h 2, m 15 and "2h 15m"; 120 gives "2h"; 45 gives "45m".
    const int h = minutes / 60, m = minutes % 60;
    if (h == 0) return QString::number(m) + u'm';
    if (m == 0) return QString::number(h) + u'h';
    return QString::number(h) + u"h " + QString::number(m) + u'm';
}

bool isRecentEpisode(const std::optional<QString> &airDate, qint64 nowMs) {
    if (!airDate) return false;
    QString text = trimmed(*airDate);
    QDateTime when;
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression spaced(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d)"));
    if (dateOnly.match(text).hasMatch()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) return false;
        // A date alone stands for the start of that day in local time.
        when = d.startOfDay();
    } else {
        // A space between date and time is turned into "T" so the ISO parser accepts it.
        text.replace(spaced, QStringLiteral("\\1T\\2"));
        when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid()) return false;
    }
    const qint64 ago = nowMs - when.toMSecsSinceEpoch();
    // Future dates fail the ago >= 0 test. The division truncates, so 14.9 days ago still counts
    // and 15 whole days does not.
    return ago >= 0 && ago / 86400000 < 15;
}

std::optional<int> nextUpIndex(const QList<bool> &watched, const QList<bool> &hasPosition) {
    const int n = int(std::min(watched.size(), hasPosition.size()));
    if (n == 0) return std::nullopt;
    int k = -1;
    // k is the last episode either watched or started. Example: watched [true, true, false] and no
    // positions give k 1, and episode 2 is next.
    for (int i = n - 1; i >= 0; --i) {
        if (watched[i] || hasPosition[i]) {
            k = i;
            break;
        }
    }
    // Nothing watched or started starts the season at episode 0.
    if (k < 0) return 0;
    // A watched episode with a saved position counts as finished, so the one after it is returned.
    if (hasPosition[k] && !watched[k]) return k;
    if (k < n - 1) return k + 1;
    return std::nullopt;
}

LibraryMatcher::LibraryMatcher(const ItemList &films, const ItemList &series) {
    for (const auto &[list, map] : {std::pair(&films, &m_films), std::pair(&series, &m_series)}) {
        for (const MediaItemPtr &item : *list) {
            const QString key = cleanKey(item->name);
            // Entries whose name cleans to nothing are left out of the index.
            if (!key.isEmpty()) (*map)[key].append(item);
        }
    }
}

MediaItemPtr LibraryMatcher::find(const DiscoverTitle &title) const {
    const auto &map = title.isSeries ? m_series : m_films;
    auto it = map.constFind(normalizeSearch(title.title));
    if (it == map.constEnd()) return nullptr;
    MediaItemPtr remembered;
    for (const MediaItemPtr &item : *it) {
        const auto year = yearOf(*item);
        // An exact year is returned at once. A year more than one apart is skipped. Otherwise,
        // when one year is one off or either is unknown, the first such entry is kept as a
        // fallback, so a later exact match still wins.
        if (year && title.year) {
            if (*year == *title.year) return item;
            if (std::abs(*year - *title.year) > 1) continue;
        }
        if (!remembered) remembered = item;
    }
    return remembered;
}

} // namespace kv
