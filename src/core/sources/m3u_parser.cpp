#include "sources/m3u_parser.h"
#include "util/ascii.h"
#include "util/text.h"

#include <QHash>
#include <unordered_map>
#include <QSet>
#include <cstring>
#include <string_view>

namespace kv {

namespace {

using View = QByteArrayView;

inline bool isAscii(View v) { return asciiBytes(v.data(), size_t(v.size())); }

// Most playlist text is ASCII, which widens without the UTF-8 decoder.
inline QString str(View v) {
    return isAscii(v) ? QString::fromLatin1(v.data(), v.size()) : QString::fromUtf8(v.data(), v.size());
}

// The decimal text of a running number.
inline QString decimal(qint64 n) {
    char buf[24];
    char *end = buf + sizeof buf;
    char *p = end;
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QString::fromLatin1(p, end - p);
}

// Trimmed as trimmedUtf8 trims; most fields start and end with a printable ASCII character and
// need no look at their ends.
inline View trim(View v) {
    if (v.isEmpty()) return v;
    const quint8 first = quint8(v.front()), last = quint8(v.back());
    if (first > 0x20 && first < 0x80 && last > 0x20 && last < 0x80) return v;
    return trimmedUtf8(v);
}

inline bool startsWith(View line, std::string_view prefix) {
    return size_t(line.size()) >= prefix.size() && std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}

inline bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// True when the address holds "/movie/" or "/series/".
inline bool isFilmAddress(View url) {
    const char *p = url.data();
    const qsizetype n = url.size();
    for (qsizetype i = 0; i + 7 <= n; ++i) {
        if (p[i] != '/') continue;
        if (p[i + 1] == 'm' && std::memcmp(p + i + 1, "movie/", 6) == 0) return true;
        if (p[i + 1] == 's' && i + 8 <= n && std::memcmp(p + i + 1, "series/", 7) == 0) return true;
    }
    return false;
}

inline bool nameIs(View name, std::string_view what) {
    return size_t(name.size()) == what.size() && std::memcmp(name.data(), what.data(), what.size()) == 0;
}

// The attributes of one line that the parser uses. A later attribute of the same name replaces an
// earlier one; an attribute that does not occur stays absent (an empty value is present).
struct Attr {
    View value;
    bool present = false;
    void set(View v) {
        value = v;
        present = true;
    }
};

struct EntryAttrs {
    Attr tvgName, groupTitle, tvgLogo, tvgId;
    void clear() { *this = EntryAttrs(); }
};

struct HeaderAttrs {
    Attr urlTvg, xTvgUrl;
};

// Walks every match of  ([\w-]+)="([^"]*)"  in the line, leftmost first, calling f(name, value).
template <typename F> void forEachAttribute(View line, F &&f) {
    const char *const begin = line.data();
    const char *const end = begin + line.size();
    const char *from = begin;     // where the next match may start
    const char *search = begin;   // where to look for the next '='
    while (search < end) {
        const char *eq = static_cast<const char *>(std::memchr(search, '=', size_t(end - search)));
        if (!eq || eq + 1 >= end) return;
        if (eq[1] != '"') {
            search = eq + 1;
            continue;
        }
        const char *nameStart = eq;
        while (nameStart > from && isWordChar(nameStart[-1])) --nameStart;
        if (nameStart == eq) {
            search = eq + 1;
            continue;
        }
        const char *valueStart = eq + 2;
        const char *close = static_cast<const char *>(std::memchr(valueStart, '"', size_t(end - valueStart)));
        if (!close) return;
        f(View(nameStart, eq - nameStart), View(valueStart, close - valueStart));
        from = search = close + 1;
    }
}

qsizetype titleCommaUtf8(View line) {
    const char *const begin = line.data();
    const char *const end = begin + line.size();
    const char *p = begin;
    while (p < end) {
        // Outside quotes: the next comma counts unless a quote opens before it.
        const char *comma = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
        const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t((comma ? comma : end) - p)));
        if (!quote) return comma ? comma - begin : -1;
        const char *close = static_cast<const char *>(std::memchr(quote + 1, '"', size_t(end - quote - 1)));
        if (!close) return -1;
        p = close + 1;
    }
    return -1;
}

struct Group {
    Category category;
    bool usedLive = false;
    bool usedMovie = false;
};

// True when the name, with ASCII letters lower-cased, is the given lower-case name.
bool nameIsLower(View name, std::string_view lower) {
    if (size_t(name.size()) != lower.size()) return false;
    for (size_t i = 0; i < lower.size(); ++i) {
        char c = name.data()[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

} // namespace

qsizetype titleComma(QStringView line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') quoted = !quoted;
        else if (c == u',' && !quoted) return i;
    }
    return -1;
}

Catalog parseM3u(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return parseM3uUtf8(utf8);
}

Catalog parseM3uUtf8(View data) {
    ItemList::Vector live, movies;
    // A rough guess of the entry count keeps the vectors from growing many times.
    live.reserve(size_t(data.size() / 256));

    QList<Group> groups;
    // Keyed by views into the playlist bytes, which outlive the parse.
    std::unordered_map<std::string_view, qsizetype> groupIndex;
    std::string_view lastGroupKey;
    qsizetype lastGroup = -1;

    std::optional<QString> guideUrl;
    EntryAttrs attrs;
    View title;
    bool haveTitle = false;
    Headers headers;
    Headers sharedHeaders; // the last set handed to an entry
    qint64 running = 0;
    ItemMaker maker;
    View lastOptionBytes; // the value of the last #EXTVLCOPT line, and its text
    QString lastOption;
    bool lastOptionUsable = false;

    const char *p = data.data();
    const char *const end = p + data.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        View line(p, lineEnd - p);
        // Most lines need no trimming but the carriage return.
        if (!line.isEmpty() && line.back() == '\r') line.chop(1);
        if (!line.isEmpty() && (quint8(line.front()) <= 0x20 || quint8(line.front()) >= 0x80 ||
                                quint8(line.back()) <= 0x20 || quint8(line.back()) >= 0x80))
            line = trimmedUtf8(line);
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) continue;

        if (line[0] == '#') {
            if (startsWith(line, "#EXTM3U")) {
                HeaderAttrs h;
                forEachAttribute(line, [&](View name, View value) {
                    if (nameIs(name, "url-tvg")) h.urlTvg.set(value);
                    else if (nameIs(name, "x-tvg-url")) h.xTvgUrl.set(value);
                });
                const Attr &a = h.urlTvg.present ? h.urlTvg : h.xTvgUrl;
                if (a.present) {
                    View v = a.value;
                    const qsizetype comma = v.indexOf(',');
                    if (comma >= 0) v = v.first(comma);
                    v = trimmedUtf8(v);
                    if (!v.isEmpty()) guideUrl = str(v);
                }
            } else if (startsWith(line, "#EXTINF")) {
                attrs.clear();
                forEachAttribute(line, [&](View name, View value) {
                    switch (name.size()) {
                    case 6:
                        if (nameIs(name, "tvg-id")) attrs.tvgId.set(value);
                        break;
                    case 8:
                        if (nameIs(name, "tvg-name")) attrs.tvgName.set(value);
                        else if (nameIs(name, "tvg-logo")) attrs.tvgLogo.set(value);
                        break;
                    case 11:
                        if (nameIs(name, "group-title")) attrs.groupTitle.set(value);
                        break;
                    default: break;
                    }
                });
                const qsizetype comma = titleCommaUtf8(line);
                title = comma >= 0 ? trim(line.sliced(comma + 1)) : View();
                haveTitle = true;
            } else if (startsWith(line, "#EXTVLCOPT:")) {
                const qsizetype eq = line.indexOf('=');
                if (eq > 0) {
                    const qsizetype nameFrom = 11;
                    const View name = trim(eq > nameFrom ? line.sliced(nameFrom, eq - nameFrom) : View());
                    const View valueView = trim(line.sliced(eq + 1));
                    static const QString referer = QStringLiteral("Referer"),
                                         userAgent = QStringLiteral("User-Agent"),
                                         origin = QStringLiteral("Origin");
                    const QString *header = nullptr;
                    if (nameIsLower(name, "http-referrer") || nameIsLower(name, "http-referer"))
                        header = &referer;
                    else if (nameIsLower(name, "http-user-agent"))
                        header = &userAgent;
                    else if (nameIsLower(name, "http-origin"))
                        header = &origin;
                    if (header && !valueView.isEmpty()) {
                        // Playlists repeat the same values line after line: the text of the last
                        // one is reused.
                        if (valueView != lastOptionBytes) {
                            lastOptionBytes = valueView;
                            lastOption = str(valueView);
                            // A line break or other control character would inject headers.
                            lastOptionUsable = !hasControlChar(lastOption);
                        }
                        if (lastOptionUsable) headers.set(*header, lastOption);
                    }
                }
            }
            continue;
        }

        // A stream address: finishes the current entry.
        View groupView = attrs.groupTitle.present ? trim(attrs.groupTitle.value) : View();
        if (groupView.isEmpty()) groupView = "Other";
        qsizetype gi;
        const std::string_view groupKey(groupView.data(), size_t(groupView.size()));
        if (lastGroup >= 0 && lastGroupKey == groupKey) {
            gi = lastGroup;
        } else {
            auto [it, added] = groupIndex.try_emplace(groupKey, groups.size());
            if (added) {
                const QString g = str(groupView);
                groups.append(Group{Category{g, g}});
            }
            gi = it->second;
            lastGroupKey = groupKey;
            lastGroup = gi;
        }

        const bool film = isFilmAddress(line);
        MediaItem m;
        m.id = decimal(running);
        if (haveTitle && !title.isEmpty()) m.name = str(title);
        else if (attrs.tvgName.present) m.name = str(attrs.tvgName.value);
        else if (haveTitle) m.name = QStringLiteral("Channel ") + decimal(running + 1);
        // An address line without a preceding #EXTINF gives an item with an empty name.
        m.kind = film ? MediaKind::movie : MediaKind::live;
        // Addresses stay UTF-8, as read.
        m.url = OptText::fromUtf8(line);
        if (attrs.tvgLogo.present) m.poster = OptText::fromUtf8(attrs.tvgLogo.value);
        m.cat = groups[gi].category.id;
        if (attrs.tvgId.present) m.epg = str(attrs.tvgId.value);
        if (!headers.isEmpty()) {
            // Playlists repeat the same request headers entry after entry: equal sets share one copy.
            if (!(headers == sharedHeaders)) sharedHeaders = headers;
            m.hdr = sharedHeaders;
        }
        if (film) {
            groups[gi].usedMovie = true;
            movies.push_back(maker.make(std::move(m)));
        } else {
            groups[gi].usedLive = true;
            live.push_back(maker.make(std::move(m)));
        }

        attrs.clear();
        headers = Headers(); // clear() would allocate anew while the entry shares the list
        ++running;
        title = View();
        haveTitle = false;
    }

    Catalog c;
    for (const Group &g : groups) {
        if (g.usedLive) c.liveCategories.append(g.category);
        if (g.usedMovie) c.movieCategories.append(g.category);
    }
    // The guessed reserve would otherwise stay held for the life of the catalogue.
    live.shrink_to_fit();
    movies.shrink_to_fit();
    c.live = ItemList(std::move(live));
    c.movies = ItemList(std::move(movies));
    c.guideUrl = guideUrl;
    return c;
}

CatalogPtr m3uParseJob(const QByteArray &bytes) { return makeCatalog(parseM3uUtf8(bytes)); }

Catalog mergeCatalogs(const QList<CatalogPtr> &catalogs) {
    QSet<QString> seen;
    ItemList::Vector live, movies;
    QSet<QString> liveCats, movieCats;
    Catalog out;

    for (qsizetype i = 0; i < catalogs.size(); ++i) {
        const CatalogPtr &c = catalogs[i];
        if (!c) continue;
        const QString prefix = QString::number(i) + u'-';
        auto take = [&](const ItemList &items, ItemList::Vector &into, QSet<QString> &cats) {
            for (const MediaItemPtr &it : items) {
                const QString key = it->url ? *it->url : prefix + it->id;
                if (seen.contains(key)) continue;
                seen.insert(key);
                MediaItem copy = *it;
                copy.id = prefix + it->id;
                copy.arch = 0;
                copy.src.reset();
                cats.insert(copy.cat);
                into.push_back(makeItem(std::move(copy)));
            }
        };
        take(c->live, live, liveCats);
        take(c->movies, movies, movieCats);
        if (!out.guideUrl && c->guideUrl) out.guideUrl = c->guideUrl;
    }

    auto categories = [&](auto member, const QSet<QString> &used) {
        CategoryList list;
        QSet<QString> taken;
        for (const CatalogPtr &c : catalogs) {
            if (!c) continue;
            for (const Category &cat : (*c).*member) {
                if (!used.contains(cat.id) || taken.contains(cat.id)) continue;
                taken.insert(cat.id);
                list.append(cat);
            }
        }
        return list;
    };
    out.liveCategories = categories(&Catalog::liveCategories, liveCats);
    out.movieCategories = categories(&Catalog::movieCategories, movieCats);
    out.live = ItemList(std::move(live));
    out.movies = ItemList(std::move(movies));
    return out;
}

} // namespace kv
