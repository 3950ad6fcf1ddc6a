#include "sources/m3u_parser.h"
#include "sources/text_arena.h"
#include "util/ascii.h"
#include "util/parallel.h"
#include "util/text.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

using View = QByteArrayView;

inline bool isAscii(View v) { return asciiBytes(v.data(), size_t(v.size())); }

// Most playlist text is ASCII, which widens without the UTF-8 decoder.
inline QString str(View v) {
    return isAscii(v) ? QString::fromLatin1(v.data(), v.size()) : QString::fromUtf8(v.data(), v.size());
}

// The same, made in the parser's text blocks.
inline QString text(ItemTexts &t, View v) { return t.utf8(v, isAscii(v)); }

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
    // The first comma at all; looked for again only when a quoted stretch runs past it.
    const char *comma = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
    while (p < end) {
        // Outside quotes: the comma counts unless a quote opens before it.
        const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t((comma ? comma : end) - p)));
        if (!quote) return comma ? comma - begin : -1;
        const char *close = static_cast<const char *>(std::memchr(quote + 1, '"', size_t(end - quote - 1)));
        if (!close) return -1;
        p = close + 1;
        if (comma && comma < p) comma = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
    }
    return -1;
}

struct Group {
    QString name; // the category's id and name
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

// A line as the parser sees it: without its line break, trimmed. Most lines need no trimming but
// the carriage return.
inline View trimmedLine(View line) {
    if (!line.isEmpty() && line.back() == '\r') line.chop(1);
    if (!line.isEmpty() && (quint8(line.front()) <= 0x20 || quint8(line.front()) >= 0x80 ||
                            quint8(line.back()) <= 0x20 || quint8(line.back()) >= 0x80))
        line = trimmedUtf8(line);
    return line;
}

// The items of one stretch of the playlist, in blocks of a few hundred (one heap allocation
// each, as ItemMaker makes them), in playlist order; each block is shared by the pointers to its
// items once the catalogue is put together.
using Block = std::shared_ptr<std::vector<MediaItem>>;

// What the parse of one stretch of the playlist gives: its items, its groups in order of first
// appearance, the guide address its last usable header gave.
struct Piece {
    std::vector<Block> blocks;
    qsizetype live = 0, movies = 0;
    std::vector<Group> groups;
    std::optional<QString> guideUrl;
    ItemTexts texts;

    MediaItem &newItem() {
        if (blocks.empty() || blocks.back()->size() == blocks.back()->capacity()) {
            blocks.push_back(std::make_shared<std::vector<MediaItem>>());
            blocks.back()->reserve(ItemMaker::blockSize);
        }
        return blocks.back()->emplace_back(); // never beyond the capacity: the items do not move
    }
};

// Parses one stretch of the playlist that starts where no entry is open (the start of the
// playlist, or the line after an address line); its entries are numbered from firstNumber.
void parsePiece(View data, qint64 firstNumber, Piece &out) {
    // Keyed by views into the playlist bytes, which outlive the parse.
    std::unordered_map<std::string_view, qsizetype> groupIndex;
    std::string_view lastGroupKey;
    qsizetype lastGroup = -1;

    EntryAttrs attrs;
    View title;
    bool haveTitle = false;
    Headers headers;
    Headers sharedHeaders; // the last set handed to an entry
    qint64 running = firstNumber;
    View lastOptionBytes; // the value of the last #EXTVLCOPT line, and its text
    QString lastOption;
    bool lastOptionUsable = false;

    const char *p = data.data();
    const char *const end = p + data.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        const View line = trimmedLine(View(p, lineEnd - p));
        p = nl ? nl + 1 : end;
        if (line.isEmpty()) continue;

        if (line[0] == '#') {
            if (startsWith(line, "#EXTINF")) {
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
            } else if (startsWith(line, "#EXTM3U")) {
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
                    if (!v.isEmpty()) out.guideUrl = str(v);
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
            auto [it, added] = groupIndex.try_emplace(groupKey, qsizetype(out.groups.size()));
            if (added) out.groups.push_back(Group{str(groupView)});
            gi = it->second;
            lastGroupKey = groupKey;
            lastGroup = gi;
        }
        Group &group = out.groups[size_t(gi)];

        const bool film = isFilmAddress(line);
        // Built in place, where it stays.
        ItemTexts &t = out.texts;
        MediaItem &m = out.newItem();
        m.id = t.decimal(running);
        if (haveTitle && !title.isEmpty()) m.name = text(t, title);
        else if (attrs.tvgName.present) m.name = text(t, attrs.tvgName.value);
        else if (haveTitle) m.name = t.decimal(running + 1, "Channel ");
        // An address line without a preceding #EXTINF gives an item with an empty name.
        m.kind = film ? MediaKind::movie : MediaKind::live;
        // Addresses stay UTF-8, as read.
        m.url = OptText::fromUtf8(t.copy(line));
        if (attrs.tvgLogo.present) m.poster = OptText::fromUtf8(t.copy(attrs.tvgLogo.value));
        m.cat = group.name;
        if (attrs.tvgId.present) m.epg = text(t, attrs.tvgId.value);
        if (!headers.isEmpty()) {
            // Playlists repeat the same request headers entry after entry: equal sets share one copy.
            if (!(headers == sharedHeaders)) sharedHeaders = headers;
            m.hdr = sharedHeaders;
            headers = Headers(); // clear() would allocate anew while the entry shares the list
        }
        if (film) {
            group.usedMovie = true;
            ++out.movies;
        } else {
            group.usedLive = true;
            ++out.live;
        }

        attrs.clear();
        ++running;
        title = View();
        haveTitle = false;
    }
}

// Puts the pieces, in playlist order, together into one catalogue.
Catalog join(std::vector<Piece> &pieces) {
    Catalog c;
    qsizetype live = 0, movies = 0;
    for (const Piece &piece : pieces) {
        live += piece.live;
        movies += piece.movies;
        if (piece.guideUrl) c.guideUrl = piece.guideUrl; // a later usable header replaces
    }

    // The groups in order of first appearance over the whole playlist.
    std::vector<Group> merged;
    if (pieces.size() == 1) {
        merged = std::move(pieces.front().groups);
    } else {
        QHash<QString, size_t> index;
        for (Piece &piece : pieces) {
            for (Group &g : piece.groups) {
                auto it = index.constFind(g.name);
                if (it == index.cend()) {
                    index.insert(g.name, merged.size());
                    merged.push_back(std::move(g));
                } else {
                    merged[*it].usedLive |= g.usedLive;
                    merged[*it].usedMovie |= g.usedMovie;
                }
            }
        }
    }
    for (const Group &g : merged) {
        if (g.usedLive) c.liveCategories.append(Category{g.name, g.name});
        if (g.usedMovie) c.movieCategories.append(Category{g.name, g.name});
    }

    ItemList::Vector liveItems, movieItems;
    liveItems.reserve(size_t(live));
    movieItems.reserve(size_t(movies));
    for (Piece &piece : pieces) {
        for (Block &block : piece.blocks) {
            for (MediaItem &m : *block)
                (m.kind == MediaKind::movie ? movieItems : liveItems).push_back(MediaItemPtr(block, &m));
        }
        piece.blocks.clear();
    }
    c.live = ItemList(std::move(liveItems));
    c.movies = ItemList(std::move(movieItems));
    return c;
}

// The number of entries (address lines) in a stretch of the playlist.
qint64 countEntries(View data) {
    qint64 n = 0;
    const char *p = data.data();
    const char *const end = p + data.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        const quint8 first = quint8(*p);
        if (first > 0x20 && first < 0x80) {
            n += first != '#';
        } else if (p < lineEnd) {
            const View line = trimmedUtf8(View(p, lineEnd - p));
            n += !line.isEmpty() && line[0] != '#';
        }
        p = nl ? nl + 1 : end;
    }
    return n;
}

// True when the last line before the line starting at pos that is not blank is a stream address:
// no entry is open at pos, so a parse that starts there is in the state a parse of the whole
// playlist is in when it gets there (but for the running number).
bool noEntryOpenAt(View data, qsizetype pos) {
    qsizetype lineEnd = pos - 1; // the line break before pos
    while (lineEnd >= 0) {
        qsizetype lineStart = lineEnd;
        while (lineStart > 0 && data[lineStart - 1] != '\n') --lineStart;
        const View line = trimmedUtf8(data.sliced(lineStart, lineEnd - lineStart));
        if (!line.isEmpty()) return line[0] != '#';
        lineEnd = lineStart - 1;
    }
    return false;
}

// The first place at or after from where a piece may start: a line beginning with #EXTINF with no
// entry open before it. The size of the data when there is none.
qsizetype cleanCut(View data, qsizetype from) {
    const qsizetype size = data.size();
    qsizetype pos = std::max<qsizetype>(from, 1);
    while (pos < size) {
        if (data[pos - 1] != '\n') {
            const void *nl = std::memchr(data.data() + pos, '\n', size_t(size - pos));
            if (!nl) return size;
            pos = static_cast<const char *>(nl) - data.data() + 1;
            continue;
        }
        if (startsWith(data.sliced(pos), "#EXTINF") && noEntryOpenAt(data, pos)) return pos;
        ++pos;
    }
    return size;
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
    std::vector<Piece> pieces(1);
    parsePiece(data, 0, pieces.front());
    return join(pieces);
}

Catalog parseM3uUtf8Parallel(View data, const QList<qsizetype> &cutNear) {
    QList<qsizetype> near = cutNear;
    if (near.isEmpty()) {
        const int threads = std::max(1, QThread::idealThreadCount());
        // Several pieces per thread even out pieces that parse slower than others.
        const qsizetype pieceBytes = std::max<qsizetype>(kM3uPieceBytes, data.size() / (threads * 4) + 1);
        for (qsizetype at = pieceBytes; at < data.size(); at += pieceBytes) near.append(at);
    }
    std::sort(near.begin(), near.end());
    std::vector<qsizetype> bounds{0};
    for (const qsizetype at : near) {
        if (at <= bounds.back() || at >= data.size()) continue;
        const qsizetype cut = cleanCut(data, at);
        if (cut >= data.size()) break; // no place further on: the later offsets find none either
        if (cut > bounds.back()) bounds.push_back(cut);
    }
    bounds.push_back(data.size());
    const size_t count = bounds.size() - 1;
    auto pieceData = [&](size_t i) { return data.sliced(bounds[i], bounds[i + 1] - bounds[i]); };

    // The running numbers go on from piece to piece: each piece's entries are counted first.
    std::vector<qint64> first(count, 0);
    if (count > 1) {
        std::vector<qint64> entries(count, 0);
        forEachInParallel(count - 1, [&](size_t i) { entries[i] = countEntries(pieceData(i)); });
        for (size_t i = 1; i < count; ++i) first[i] = first[i - 1] + entries[i - 1];
    }
    std::vector<Piece> pieces(count);
    forEachInParallel(count, [&](size_t i) { parsePiece(pieceData(i), first[i], pieces[i]); });
    return join(pieces);
}

CatalogPtr m3uParseJob(const QByteArray &bytes) {
    // A large playlist (a saved library read at start, a fresh download) is parsed on several
    // threads; the result is the same.
    if (bytes.size() >= kM3uParallelFrom && QThread::idealThreadCount() > 1)
        return makeCatalog(parseM3uUtf8Parallel(bytes));
    return makeCatalog(parseM3uUtf8(bytes));
}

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
