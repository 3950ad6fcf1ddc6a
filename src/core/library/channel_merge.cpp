#include "library/channel_merge.h"

#include "library/search.h"
#include "library/text_match.h"
#include "util/parallel.h"
#include "util/text.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

using namespace textmatch;

namespace {

// A normalised name is runs of ASCII letters and digits, other characters and single spaces.
// The quality words stand as whole runs (or as two runs with one space between, "h 264",
// "50 fps"), so they are found by walking the runs.
struct Run {
    qsizetype begin, end;
};

inline bool nextRun(QStringView s, qsizetype &pos, Run &run) {
    const qsizetype n = s.size();
    while (pos < n && !isWordChar(s[pos].unicode()))
        ++pos;
    if (pos >= n) return false;
    run.begin = pos;
    while (pos < n && isWordChar(s[pos].unicode()))
        ++pos;
    run.end = pos;
    return true;
}

inline bool isOneOf(QStringView w, std::initializer_list<std::u16string_view> words) {
    const std::u16string_view v(reinterpret_cast<const char16_t *>(w.utf16()), size_t(w.size()));
    for (auto x : words)
        if (v == x) return true;
    return false;
}

// Ranks in the order they are tested.
bool isUhd(QStringView w) {
    return isOneOf(w, {u"uhd", u"4k", u"8k", u"2160", u"2160p"});
}
bool isFhd(QStringView w) {
    return isOneOf(w, {u"fhd", u"1080", u"1080p", u"1080i"});
}
bool isHd(QStringView w) {
    return isOneOf(w, {u"hd", u"720", u"720p"});
}
bool isSd(QStringView w) {
    return isOneOf(w, {u"sd", u"576", u"576p", u"480", u"480p"});
}

bool isQualityWord(QStringView w) {
    return isUhd(w) || isFhd(w) || isHd(w) || isSd(w) ||
           isOneOf(w, {u"hevc", u"h264", u"h265", u"50fps", u"60fps", u"raw", u"backup", u"alt"});
}

int qualityOfNormalised(QStringView s) {
    bool uhd = false, fhd = false, hd = false, sd = false;
    qsizetype pos = 0;
    Run r;
    while (nextRun(s, pos, r)) {
        const QStringView w = s.sliced(r.begin, r.end - r.begin);
        uhd |= isUhd(w);
        fhd |= isFhd(w);
        hd |= isHd(w);
        sd |= isSd(w);
    }
    return uhd ? 4 : fhd ? 3 : hd ? 2 : sd ? 0 : 1;
}

QString groupKeyOfNormalised(const QString &normalised) {
    const QStringView s(normalised);
    QString out; // filled only once a quality word is found
    qsizetype pos = 0, copied = 0;
    Run r;
    while (nextRun(s, pos, r)) {
        const QStringView w = s.sliced(r.begin, r.end - r.begin);
        qsizetype matchEnd = -1;
        // Two runs joined by one space: "h 264", "h 265", "50 fps", "60 fps".
        if ((w == u"h" || w == u"50" || w == u"60") && r.end < s.size() && s[r.end] == u' ') {
            qsizetype p2 = r.end + 1;
            Run r2;
            if (p2 < s.size() && isWordChar(s[p2].unicode()) && nextRun(s, p2, r2)) {
                const QStringView w2 = s.sliced(r2.begin, r2.end - r2.begin);
                if (w == u"h" ? (w2 == u"264" || w2 == u"265") : w2 == u"fps") matchEnd = r2.end;
            }
        }
        if (matchEnd < 0 && isQualityWord(w)) matchEnd = r.end;
        if (matchEnd >= 0) {
            if (out.isNull()) out.reserve(s.size());
            out.append(s.sliced(copied, r.begin - copied));
            out.append(u' ');
            copied = pos = matchEnd;
        }
    }
    if (copied == 0) {
        // Nothing replaced: a normalised name has single ASCII spaces only, unless it kept some
        // other blank (a no-break space passes normalisation unchanged).
        const bool otherBlank = std::any_of(
            s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x80 && isBlank(c.unicode()); });
        if (!otherBlank) return normalised;
    }
    out.append(s.sliced(copied));

    // Fold runs of blanks to one space and trim.
    QString folded;
    folded.reserve(out.size());
    bool blank = false;
    for (const QChar c : out) {
        if (isBlank(c.unicode())) {
            blank = true;
            continue;
        }
        if (blank && !folded.isEmpty()) folded.append(u' ');
        blank = false;
        folded.append(c);
    }
    folded = trimmed(folded);
    return folded.isEmpty() ? normalised : folded;
}

const QString &groupKeyOf(const MediaItem &item) {
    if (!item.memo->groupReady) {
        item.memo->groupKey = groupKeyOfNormalised(searchKeyOf(item));
        item.memo->groupReady = true;
    }
    return item.memo->groupKey;
}

} // namespace

int channelQuality(const QString &name) {
    return qualityOfNormalised(normalizeSearch(name));
}

int channelQualityOf(const MediaItem &item) {
    if (item.memo->quality < 0) item.memo->quality = qint8(qualityOfNormalised(searchKeyOf(item)));
    return item.memo->quality;
}

QString channelGroupKey(const QString &name) {
    return groupKeyOfNormalised(normalizeSearch(name));
}

MergedChannels mergeDuplicateChannels(const ItemList &channels, const QSet<QString> &deadKeys) {
    const qsizetype n = channels.size();
    // Group of each channel, groups numbered in order of first occurrence.
    std::vector<std::uint32_t> groupOf(static_cast<size_t>(n));
    std::vector<std::uint32_t> groupSize;
    // The group keys with their hashes (and the quality ranks that order a group) are worked out
    // first, each item by one worker thread: on a long list this is most of the merge's work.
    struct Keyed {
        std::u16string_view key; // a view of the group key the item keeps in its memo
        size_t hash;
        bool operator==(const Keyed &o) const { return key == o.key; }
    };
    struct KeyedHash {
        size_t operator()(const Keyed &k) const { return k.hash; }
    };
    std::vector<Keyed> keys(static_cast<size_t>(n));
    std::vector<qint8> quality(static_cast<size_t>(n));
    inParts(size_t(n), 16384, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const MediaItem &item = *channels[qsizetype(i)];
            const std::u16string_view key = units(groupKeyOf(item));
            keys[i] = Keyed{key, UnitsHash()(key)};
            quality[i] = qint8(channelQualityOf(item));
        }
    });
    std::unordered_map<Keyed, std::uint32_t, KeyedHash> groups;
    groups.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const auto [it, added] = groups.try_emplace(keys[size_t(i)], std::uint32_t(groupSize.size()));
        if (added) groupSize.push_back(0);
        groupOf[size_t(i)] = it->second;
        ++groupSize[it->second];
    }
    std::unordered_map<Keyed, std::uint32_t, KeyedHash>().swap(groups);

    MergedChannels out;
    if (qsizetype(groupSize.size()) == n) {
        out.channels = channels;
        return out;
    }

    // Members of each group in list order, laid out group by group.
    std::vector<std::uint32_t> start(groupSize.size() + 1, 0);
    for (size_t g = 0; g < groupSize.size(); ++g)
        start[g + 1] = start[g] + groupSize[g];
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    std::vector<std::uint32_t> members(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        members[fill[groupOf[size_t(i)]]++] = std::uint32_t(i);

    const ItemKeySet dead(deadKeys);
    struct Ranked {
        bool dead;
        int quality;
        std::uint32_t index;
    };
    // The groups are settled in parts on the worker threads: an item belongs to one group, so
    // each item (and its memo) is met by one thread only.
    const size_t groupCount = groupSize.size();
    constexpr size_t groupPart = 4096;
    ItemList::Vector kept(groupCount);
    std::vector<std::vector<std::pair<QString, ItemList>>> partAlternates((groupCount + groupPart - 1) / groupPart);
    inParts(groupCount, groupPart, [&](size_t from, size_t to) {
        std::vector<std::pair<QString, ItemList>> &alternates = partAlternates[from / groupPart];
        std::vector<Ranked> ranked;
        for (size_t g = from; g < to; ++g) {
            const std::uint32_t *m = members.data() + start[g];
            if (groupSize[g] == 1) {
                kept[g] = channels[m[0]];
                continue;
            }
            ranked.clear();
            for (std::uint32_t k = 0; k < groupSize[g]; ++k) {
                const MediaItem &c = *channels[m[k]];
                ranked.push_back(Ranked{dead.contains(c), quality[m[k]], m[k]});
            }
            std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
                if (a.dead != b.dead) return !a.dead;
                if (a.quality != b.quality) return a.quality > b.quality;
                return a.index < b.index;
            });

            MediaItemPtr best = channels[ranked[0].index];
            std::optional<QString> poster = best->poster, epg = best->epg;
            for (const Ranked &r : ranked) {
                if (poster && epg) break;
                const MediaItem &c = *channels[r.index];
                if (!poster && c.poster) poster = c.poster;
                if (!epg && c.epg) epg = c.epg;
            }
            if (poster != best->poster || epg != best->epg) {
                MediaItem copy = *best;
                copy.poster = poster;
                copy.epg = epg;
                best = makeItem(std::move(copy));
            }

            ItemList::Vector others;
            others.reserve(ranked.size() - 1);
            for (size_t k = 1; k < ranked.size(); ++k)
                others.push_back(channels[ranked[k].index]);
            alternates.emplace_back(keyOf(*best), ItemList(std::move(others)));
            kept[g] = std::move(best);
        }
    });
    size_t alternateCount = 0;
    for (const auto &part : partAlternates)
        alternateCount += part.size();
    out.alternates.reserve(qsizetype(alternateCount));
    for (auto &part : partAlternates)
        for (auto &[key, others] : part)
            out.alternates.insert(key, std::move(others));
    out.channels = ItemList(std::move(kept));
    return out;
}

} // namespace kv
