#include "sources/xtream_parse.h"
#include "sources/text_arena.h"
#include "util/ascii.h"
#include "util/civil_time.h"

#include "util/text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUrlQuery>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kv {

namespace {

// ---------------------------------------------------------------------------------------------
// Small readers over the interface's loosely typed JSON

// An integer written as text (surrounding blanks allowed); none when it does not read as one.
std::optional<qint64> intOfText(const QString &text) {
    bool ok = false;
    const qint64 v = trimmedView(text).toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

// The text form of a value; a missing value reads as "null".
QString textOf(const Json *v) { return v ? jsonText(*v) : QStringLiteral("null"); }

// The text form trimmed; none when missing, empty or "null".
std::optional<QString> str(const Json *v) {
    if (!v) return std::nullopt;
    QString t = trimmed(jsonText(*v));
    if (t.isEmpty() || t == u"null") return std::nullopt;
    return t;
}

std::optional<QString> firstStr(const Json &obj, std::initializer_list<const char *> keys) {
    for (const char *k : keys) {
        if (auto s = str(jsonMember(obj, k))) return s;
    }
    return std::nullopt;
}

// Seconds written as text, as milliseconds; 0 when they do not read or do not fit.
qint64 msOfSecondsText(const QString &text) {
    qint64 ms = 0;
    const auto s = intOfText(text);
    return s && !__builtin_mul_overflow(*s, qint64(1000), &ms) ? ms : 0;
}

std::optional<int> intOf(const Json *v) {
    if (!v) return std::nullopt;
    const auto n = intOfText(jsonText(*v));
    if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
    return int(*n);
}

// A text split at every ",", "/" or "|", pieces trimmed, empty ones dropped.
QStringList nameList(const std::optional<QString> &text) {
    QStringList out;
    if (!text) return out;
    static const QRegularExpression sep(QStringLiteral("[,/|]"));
    for (const QString &piece : text->split(sep)) {
        const QString t = trimmed(piece);
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}

qint64 roundedMinutes(qint64 seconds) { return qint64(std::llround(double(seconds) / 60.0)); }


QString localDate(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

// ---------------------------------------------------------------------------------------------
// The catalogue lists (simdjson)

namespace sj = simdjson;
using sj::dom::element;

const char *const kListWhat[kXtreamListCount] = {"live categories", "live channels", "film categories",
                                                 "films",           "series categories", "series"};

// True when every byte is ASCII.
inline bool asciiOnly(std::string_view s) { return asciiBytes(s.data(), s.size()); }

// A text from UTF-8 that simdjson has checked; ASCII (most of a catalogue) widens without the
// decoder, and into exactly the room it needs.
inline QString textOfUtf8(std::string_view s) {
    return asciiOnly(s) ? QString::fromLatin1(s.data(), qsizetype(s.size()))
                        : QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The decimal digits of an integer, as QString::number writes them, into the room they need.
// Returns the length written at the end of buf (24 bytes).
inline std::string_view decimalDigits(std::int64_t v, char (&buf)[24]) {
    char *const end = buf + sizeof buf;
    char *p = end;
    quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (v < 0) *--p = '-';
    return std::string_view(p, size_t(end - p));
}

inline std::string_view decimalDigits(std::uint64_t u, char (&buf)[24]) {
    char *const end = buf + sizeof buf;
    char *p = end;
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    return std::string_view(p, size_t(end - p));
}

QString sjText(element e) {
    switch (e.type()) {
    case sj::dom::element_type::STRING: return textOfUtf8(e.get_string().value_unsafe());
    case sj::dom::element_type::INT64: {
        char buf[24];
        const std::string_view d = decimalDigits(e.get_int64().value_unsafe(), buf);
        return QString::fromLatin1(d.data(), qsizetype(d.size()));
    }
    case sj::dom::element_type::UINT64: {
        char buf[24];
        const std::string_view d = decimalDigits(e.get_uint64().value_unsafe(), buf);
        return QString::fromLatin1(d.data(), qsizetype(d.size()));
    }
    case sj::dom::element_type::DOUBLE: return jsonText(Json(e.get_double().value_unsafe()));
    case sj::dom::element_type::BOOL: return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case sj::dom::element_type::NULL_VALUE: return QStringLiteral("null");
    case sj::dom::element_type::ARRAY:
    case sj::dom::element_type::OBJECT: return QString::fromStdString(sj::minify(e));
    }
    return QString();
}

// The text form of a value as UTF-8 bytes, without building a QString for the common cases: a
// string's own bytes, an integer's digits in buf; anything else through sjText into scratch.
std::string_view sjTextBytes(element e, char (&buf)[24], std::string &scratch) {
    switch (e.type()) {
    case sj::dom::element_type::STRING: return e.get_string().value_unsafe();
    case sj::dom::element_type::INT64: return decimalDigits(e.get_int64().value_unsafe(), buf);
    case sj::dom::element_type::UINT64: return decimalDigits(e.get_uint64().value_unsafe(), buf);
    case sj::dom::element_type::NULL_VALUE: return "null";
    default: scratch = sjText(e).toStdString(); return scratch;
    }
}

struct Field {
    element value;
    bool present = false;
    void set(element e) {
        value = e;
        present = true;
    }
    QString text() const { return present ? sjText(value) : QStringLiteral("null"); }
    // The text form's bytes ("null" when missing).
    std::string_view textBytes(char (&buf)[24], std::string &scratch) const {
        return present ? sjTextBytes(value, buf, scratch) : std::string_view("null");
    }
    // True when the text form is exactly t.
    bool textIs(std::string_view t) const {
        char buf[24];
        std::string scratch;
        return textBytes(buf, scratch) == t;
    }
    std::optional<QString> optText() const {
        if (!present || value.is_null()) return std::nullopt;
        QString t = sjText(value);
        if (t.isEmpty()) return std::nullopt;
        return t;
    }
    // optText kept as UTF-8: a string is taken as the bytes it is (simdjson has checked them).
    OptText optUtf8() const {
        if (!present || value.is_null()) return std::nullopt;
        if (value.is_string()) {
            const std::string_view sv = value.get_string().value_unsafe();
            if (sv.empty()) return std::nullopt;
            return OptText::fromUtf8(QByteArrayView(sv.data(), qsizetype(sv.size())));
        }
        return optText();
    }
};

// One shared text per distinct value of a field that repeats across a list (category ids,
// ratings): the items hold the same text instead of a copy each. Past a bound of distinct values
// (a list whose values do not repeat), new ones are made as they come.
class SharedTexts {
public:
    // Makes the given text the one handed out for its value (a category's id, so that the items
    // share the category's own text).
    void seed(const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        const std::string &key = m_keys.emplace_back(utf8.constData(), size_t(utf8.size()));
        m_map.emplace(std::string_view(key), text);
    }
    // The text of the value whose UTF-8 bytes are given.
    QString of(std::string_view utf8) {
        if (m_last && utf8 == m_lastKey) return *m_last;
        auto it = m_map.find(utf8);
        if (it == m_map.end()) {
            if (m_map.size() >= kMaxDistinct) return textOfUtf8(utf8);
            const std::string &key = m_keys.emplace_back(utf8);
            it = m_map.emplace(std::string_view(key), textOfUtf8(utf8)).first;
        }
        m_lastKey = it->first;
        m_last = &it->second;
        return it->second;
    }
    // The text form of a field (see Field::text).
    QString of(const Field &f) {
        char buf[24];
        std::string scratch;
        return of(f.textBytes(buf, scratch));
    }
    // The optional text of a field (see Field::optText).
    OptString optOf(const Field &f) {
        if (!f.present || f.value.is_null()) return std::nullopt;
        char buf[24];
        std::string scratch;
        const std::string_view bytes = f.textBytes(buf, scratch);
        if (bytes.empty()) return std::nullopt;
        return of(bytes);
    }

private:
    static constexpr size_t kMaxDistinct = 1 << 16;
    std::deque<std::string> m_keys; // the keys' bytes; a deque never moves them
    std::unordered_map<std::string_view, QString> m_map;
    std::string_view m_lastKey;
    const QString *m_last = nullptr;
};

// The bytes of optText: a string's own bytes, another value's text form in scratch; empty for
// none.
QByteArrayView optBytes(const Field &f, QByteArray &scratch) {
    if (!f.present || f.value.is_null()) return {};
    if (f.value.is_string()) {
        const std::string_view sv = f.value.get_string().value_unsafe();
        return QByteArrayView(sv.data(), qsizetype(sv.size()));
    }
    scratch = sjText(f.value).toUtf8();
    return scratch;
}

// The text form of a field (see Field::text), made in the parser's text blocks.
QString textIn(ItemTexts &t, const Field &f) {
    if (!f.present) return QStringLiteral("null");
    switch (f.value.type()) {
    case sj::dom::element_type::STRING: {
        const std::string_view sv = f.value.get_string().value_unsafe();
        return t.utf8(QByteArrayView(sv.data(), qsizetype(sv.size())), asciiOnly(sv));
    }
    case sj::dom::element_type::INT64:
    case sj::dom::element_type::UINT64: {
        char buf[24];
        std::string scratch;
        const std::string_view d = sjTextBytes(f.value, buf, scratch);
        return t.latin1(QByteArrayView(d.data(), qsizetype(d.size())));
    }
    default: return sjText(f.value);
    }
}

// The optional text of a field (see Field::optText), made in the text blocks.
OptString optTextIn(ItemTexts &t, const Field &f) {
    if (!f.present || f.value.is_null()) return std::nullopt;
    QString text = textIn(t, f);
    if (text.isEmpty()) return std::nullopt;
    return OptString(std::move(text));
}

// The same kept as UTF-8 (see Field::optUtf8), made in the text blocks.
OptText optUtf8In(ItemTexts &t, const Field &f) {
    if (!f.present || f.value.is_null()) return std::nullopt;
    if (f.value.is_string()) {
        const std::string_view sv = f.value.get_string().value_unsafe();
        if (sv.empty()) return std::nullopt;
        return OptText::fromUtf8(t.copy(QByteArrayView(sv.data(), qsizetype(sv.size()))));
    }
    return f.optText();
}

// A stream address: the prefix, the id's text form (as UTF-8), "." and the extension, written into
// one buffer in the text blocks.
OptText streamAddress(ItemTexts &t, const QByteArray &prefix, const Field &id, QByteArrayView extension) {
    char buf[24];
    std::string scratch;
    const std::string_view idBytes = id.textBytes(buf, scratch);
    const qsizetype n = prefix.size() + qsizetype(idBytes.size()) + 1 + extension.size();
    QByteArray own;
    char *const at = t.bytes.room(n);
    char *p = at ? at : (own = QByteArray(n, Qt::Uninitialized)).data();
    std::memcpy(p, prefix.constData(), size_t(prefix.size()));
    p += prefix.size();
    std::memcpy(p, idBytes.data(), idBytes.size());
    p += idBytes.size();
    *p++ = '.';
    std::memcpy(p, extension.data(), size_t(extension.size()));
    return OptText::fromUtf8(at ? t.bytes.take(n) : std::move(own));
}

// The items of a list, made in blocks of a few hundred as ItemMaker makes them, each built in
// place; the list is made at the end, in its exact size.
class ItemBlocks {
public:
    MediaItem &next() {
        if (m_blocks.empty() || m_blocks.back()->size() == m_blocks.back()->capacity()) {
            m_blocks.push_back(std::make_shared<std::vector<MediaItem>>());
            m_blocks.back()->reserve(ItemMaker::blockSize);
        }
        ++m_count;
        return m_blocks.back()->emplace_back(); // never beyond the capacity: the items do not move
    }
    void clear() {
        m_blocks.clear();
        m_count = 0;
    }
    // The items made, in order, each sharing its block.
    ItemList take() {
        ItemList::Vector items;
        items.reserve(m_count);
        for (const std::shared_ptr<std::vector<MediaItem>> &block : m_blocks)
            for (const MediaItem &m : *block) items.push_back(MediaItemPtr(block, &m));
        clear();
        return ItemList(std::move(items));
    }

private:
    std::vector<std::shared_ptr<std::vector<MediaItem>>> m_blocks;
    size_t m_count = 0;
};

[[noreturn]] void badShape(XtreamList list) {
    throw FormatError(QStringLiteral("The provider sent its %1 in an unexpected form.")
                          .arg(QLatin1String(kListWhat[int(list)])));
}

inline bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Large lists are read in pieces of whole elements: the parser's working memory (a copy of the
// input with its padding, the tape, the strings) then stays a few hundred kilobytes, used again
// for each piece, instead of several times the size of the list in fresh memory.
constexpr qsizetype kPiecesFrom = qsizetype(2) << 20;
constexpr qsizetype kPieceBytes = qsizetype(256) << 10;

// Calls f(object) for every element of a list document read in pieces, each piece a list of whole
// elements cut at a comma between two objects. Gives false, perhaps after some calls, when the
// document is not a list of objects every piece of which reads: a cut in the wrong place (inside a
// text, or deeper than the list) leaves its piece unreadable, so the caller can always fall back on
// reading the document whole, which gives the document's own error.
template <typename F> bool forEachObjectInPieces(sj::dom::parser &parser, const QByteArray &buf, F &f) {
    const char *const data = buf.constData();
    qsizetype b = 0, e = buf.size();
    while (b < e && isJsonSpace(data[b])) ++b;
    while (e > b && isJsonSpace(data[e - 1])) --e;
    if (e - b < 2 || data[b] != '[' || data[e - 1] != ']') return false;
    const qsizetype last = e - 1; // the elements and the commas between them lie in (b, last)
    if (parser.capacity() < size_t(kPieceBytes) * 2 && parser.allocate(size_t(kPieceBytes) * 2)) return false;
    std::string piece;
    for (qsizetype from = b + 1; from < last;) {
        qsizetype to = last;
        for (qsizetype at = from + kPieceBytes; at < last;) {
            const char *comma = static_cast<const char *>(std::memchr(data + at, ',', size_t(last - at)));
            if (!comma) break;
            const qsizetype i = comma - data;
            qsizetype before = i - 1, after = i + 1;
            while (before > from && isJsonSpace(data[before])) --before;
            while (after < last && isJsonSpace(data[after])) ++after;
            if (data[before] == '}' && after < last && data[after] == '{') {
                to = i;
                break;
            }
            at = i + 1;
        }
        piece.assign(1, '[');
        piece.append(data + from, size_t(to - from));
        piece.push_back(']');
        const size_t length = piece.size();
        piece.append(sj::SIMDJSON_PADDING, ' ');
        element doc;
        sj::dom::array arr;
        if (parser.parse(piece.data(), length, false).get(doc) || doc.get_array().get(arr)) return false;
        for (element el : arr)
            if (!el.is_object()) return false;
        for (element el : arr) f(el.get_object().value_unsafe());
        from = to + 1;
    }
    return true;
}

// Calls f(object) for every element of the list document; a null document is an empty list.
// restart() is called when a large list read in pieces must be read again whole: it drops what f
// made so far.
template <typename R, typename F>
void forEachObject(sj::dom::parser &parser, const QByteArray &buf, XtreamList list, R &&restart, F &&f) {
    if (buf.size() >= kPiecesFrom) {
        if (forEachObjectInPieces(parser, buf, f)) return;
        restart();
    }
    const bool padded = buf.capacity() - buf.size() >= qsizetype(sj::SIMDJSON_PADDING);
    element doc;
    if (const auto err = parser.parse(buf.constData(), size_t(buf.size()), !padded).get(doc)) {
        throw FormatError(QStringLiteral("The provider sent its %1 as unreadable data (%2).")
                              .arg(QLatin1String(kListWhat[int(list)]), QString::fromUtf8(sj::error_message(err))));
    }
    if (doc.is_null()) return;
    sj::dom::array arr;
    if (doc.get_array().get(arr)) badShape(list);
    for (element el : arr) {
        sj::dom::object obj;
        if (el.get_object().get(obj)) badShape(list);
        f(obj);
    }
}

CategoryList parseCategories(sj::dom::parser &parser, const QByteArray &buf, XtreamList list) {
    CategoryList out;
    forEachObject(parser, buf, list, [&] { out.clear(); }, [&](sj::dom::object obj) {
        Field id, name;
        for (const auto kv : obj) {
            if (kv.key == "category_id") id.set(kv.value);
            else if (kv.key == "category_name") name.set(kv.value);
        }
        out.append(Category{id.text(), name.text()});
    });
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

const char *xtreamAction(XtreamList list) {
    switch (list) {
    case XtreamList::LiveCategories: return "get_live_categories";
    case XtreamList::Live: return "get_live_streams";
    case XtreamList::MovieCategories: return "get_vod_categories";
    case XtreamList::Movies: return "get_vod_streams";
    case XtreamList::SeriesCategories: return "get_series_categories";
    case XtreamList::Series: return "get_series";
    }
    return "";
}

QString xtreamBase(const QString &serverAddress) {
    QString b = trimmed(serverAddress);
    while (b.endsWith(u'/')) b.chop(1);
    return b;
}

QString xtreamPathSegment(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!$&'()*+,;=:@"));
}

namespace {
QByteArray queryComponent(const QString &v) { return QUrl::toPercentEncoding(v); }

QUrl withQuery(const QString &base, const char *path, const QList<std::pair<QString, QString>> &params) {
    QByteArray url = base.toUtf8() + path;
    char sep = '?';
    for (const auto &[k, v] : params) {
        url += sep + queryComponent(k) + '=' + queryComponent(v);
        sep = '&';
    }
    return QUrl::fromEncoded(url);
}
} // namespace

QUrl xtreamApiUrl(const QString &base, const QString &user, const QString &pass, const QString &action,
                  const QList<std::pair<QString, QString>> &extra) {
    QList<std::pair<QString, QString>> params{{u"username"_qs, user}, {u"password"_qs, pass}};
    if (!action.isEmpty()) params.append({u"action"_qs, action});
    params.append(extra);
    return withQuery(base, "/player_api.php", params);
}

QUrl xtreamXmltvUrl(const QString &base, const QString &user, const QString &pass) {
    return withQuery(base, "/xmltv.php", {{u"username"_qs, user}, {u"password"_qs, pass}});
}

QString xtreamTimeshiftUrl(const QString &base, const QString &user, const QString &pass, const QString &streamId,
                           qint64 startMs, qint64 durationMs, qint64 clockOffsetSecs) {
    qint64 shift = 0, shifted = 0;
    if (__builtin_mul_overflow(clockOffsetSecs, qint64(1000), &shift) ||
        __builtin_add_overflow(startMs, shift, &shifted))
        shifted = startMs; // an offset that large is none
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(shifted, QTimeZone::utc());
    const qint64 minutes = std::max<qint64>(1, durationMs / 60000);
    return base + u"/timeshift/" + xtreamPathSegment(user) + u'/' + xtreamPathSegment(pass) + u'/' +
           QString::number(minutes) + u'/' + wall.toString(QStringLiteral("yyyy-MM-dd:hh-mm")) + u'/' + streamId +
           u".ts";
}

Catalog parseXtreamCatalog(const QString &base, const QString &user, const QString &pass, const QList<QByteArray> &raw) {
    if (raw.size() != kXtreamListCount)
        throw FormatError(QStringLiteral("The saved library of this provider is incomplete."));
    sj::dom::parser parser;
    Catalog cat;
    const QString userPass = xtreamPathSegment(user) + u'/' + xtreamPathSegment(pass) + u'/';

    // The items share the text of their category's id, and the ratings repeat a few values.
    SharedTexts ratings;
    ItemBlocks blocks;
    ItemTexts texts;
    auto restart = [&] { blocks.clear(); };

    cat.liveCategories = parseCategories(parser, raw[0], XtreamList::LiveCategories);
    {
        const QByteArray prefix = QString(base + u"/live/" + userPass).toUtf8();
        SharedTexts catIds;
        for (const Category &c : cat.liveCategories) catIds.seed(c.id);
        forEachObject(parser, raw[1], XtreamList::Live, restart, [&](sj::dom::object obj) {
            Field id, name, icon, cat, epg, archive, archiveDays;
            for (const auto kv : obj) {
                const std::string_view k = kv.key;
                if (k == "stream_id") id.set(kv.value);
                else if (k == "name") name.set(kv.value);
                else if (k == "stream_icon") icon.set(kv.value);
                else if (k == "category_id") cat.set(kv.value);
                else if (k == "epg_channel_id") epg.set(kv.value);
                else if (k == "tv_archive") archive.set(kv.value);
                else if (k == "tv_archive_duration") archiveDays.set(kv.value);
            }
            MediaItem &m = blocks.next();
            m.id = textIn(texts, id);
            m.name = textIn(texts, name);
            m.kind = MediaKind::live;
            m.url = streamAddress(texts, prefix, id, "m3u8");
            m.poster = optUtf8In(texts, icon);
            m.cat = catIds.of(cat);
            m.epg = optTextIn(texts, epg);
            if (archive.textIs("1")) {
                const qint64 days = intOfText(archiveDays.text()).value_or(0);
                m.arch = int(std::clamp<qint64>(days, 1, INT_MAX));
            }
        });
        cat.live = blocks.take();
    }
    cat.movieCategories = parseCategories(parser, raw[2], XtreamList::MovieCategories);
    {
        const QByteArray prefix = QString(base + u"/movie/" + userPass).toUtf8();
        SharedTexts catIds;
        for (const Category &c : cat.movieCategories) catIds.seed(c.id);
        forEachObject(parser, raw[3], XtreamList::Movies, restart, [&](sj::dom::object obj) {
            Field id, name, ext, icon, cat, rating;
            for (const auto kv : obj) {
                const std::string_view k = kv.key;
                if (k == "stream_id") id.set(kv.value);
                else if (k == "name") name.set(kv.value);
                else if (k == "container_extension") ext.set(kv.value);
                else if (k == "stream_icon") icon.set(kv.value);
                else if (k == "category_id") cat.set(kv.value);
                else if (k == "rating") rating.set(kv.value);
            }
            MediaItem &m = blocks.next();
            m.id = textIn(texts, id);
            m.name = textIn(texts, name);
            m.kind = MediaKind::movie;
            QByteArray scratch;
            const QByteArrayView extension = optBytes(ext, scratch);
            m.url = streamAddress(texts, prefix, id, extension.isEmpty() ? QByteArrayView("mp4") : extension);
            m.poster = optUtf8In(texts, icon);
            m.cat = catIds.of(cat);
            m.rating = ratings.optOf(rating);
        });
        cat.movies = blocks.take();
    }
    cat.seriesCategories = parseCategories(parser, raw[4], XtreamList::SeriesCategories);
    {
        SharedTexts catIds;
        for (const Category &c : cat.seriesCategories) catIds.seed(c.id);
        forEachObject(parser, raw[5], XtreamList::Series, restart, [&](sj::dom::object obj) {
            Field id, name, cover, cat, rating, plot;
            for (const auto kv : obj) {
                const std::string_view k = kv.key;
                if (k == "series_id") id.set(kv.value);
                else if (k == "name") name.set(kv.value);
                else if (k == "cover") cover.set(kv.value);
                else if (k == "category_id") cat.set(kv.value);
                else if (k == "rating") rating.set(kv.value);
                else if (k == "plot") plot.set(kv.value);
            }
            MediaItem &m = blocks.next();
            m.id = textIn(texts, id);
            m.name = textIn(texts, name);
            m.kind = MediaKind::series;
            m.poster = optUtf8In(texts, cover);
            m.cat = catIds.of(cat);
            m.rating = ratings.optOf(rating);
            m.plot = optTextIn(texts, plot);
        });
        cat.series = blocks.take();
    }
    return cat;
}

qint64 XtreamParseJob::totalBytes() const {
    qint64 n = 0;
    for (const QByteArray &b : raw) n += b.size();
    return n;
}

XtreamParseJob xtreamParseJob(const QString &base, const QString &user, const QString &pass, const QList<QByteArray> &raw) {
    return XtreamParseJob{base, user, pass, raw};
}

// ---------------------------------------------------------------------------------------------

qint64 serverClockOffset(const Json &serverInfo) {
    if (!serverInfo.is_object()) return 0;
    const auto now = intOfText(textOf(jsonMember(serverInfo, "timestamp_now")));
    static const QRegularExpression wallRe(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})"));
    const Json *wallValue = jsonMember(serverInfo, "time_now");
    // A server time beyond any calendar date reads as none (and keeps the difference in range).
    if (!now || std::llabs(*now) > (qint64(1) << 40) || !wallValue || wallValue->is_null()) return 0;
    const auto m = wallRe.match(jsonText(*wallValue));
    if (!m.hasMatch()) return 0;
    auto n = [&](int i) { return m.capturedView(i).toLongLong(); };
    const qint64 wall = utcSeconds(n(1), n(2), n(3), n(4), n(5), n(6));
    const qint64 quarters = qint64(std::llround(double(wall - *now) / 900.0));
    const qint64 offset = quarters * 900;
    return std::llabs(offset) > 50400 ? 0 : offset;
}

AccountInfo AccountInfo::fromUserInfo(const Json &userInfo) {
    AccountInfo a;
    const Json *status = jsonMember(userInfo, "status");
    a.status = status && !status->is_null() ? jsonText(*status) : QStringLiteral("Active");
    if (const auto exp = intOfText(textOf(jsonMember(userInfo, "exp_date"))); exp && *exp >= 1 && *exp < (qint64(1) << 40))
        a.expires = *exp * 1000;
    a.maxConnections = intOf(jsonMember(userInfo, "max_connections"));
    a.activeConnections = intOf(jsonMember(userInfo, "active_cons"));
    a.trial = textOf(jsonMember(userInfo, "is_trial")) == u"1";
    return a;
}

std::optional<qint64> AccountInfo::daysLeft(qint64 nowMs) const {
    if (!expires) return std::nullopt;
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().date();
    const QDate last = QDateTime::fromMSecsSinceEpoch(*expires).toLocalTime().date();
    return today.daysTo(last);
}

QStringList AccountInfo::describe(qint64 nowMs) const {
    QStringList lines;
    lines.append(trial ? status + u" (trial)" : status);
    const auto days = daysLeft(nowMs);
    if (!days) {
        lines.append(QStringLiteral("No expiry date"));
    } else if (*days >= 0) {
        const QString when = *days == 0   ? QStringLiteral("today")
                              : *days == 1 ? QStringLiteral("in 1 day")
                                           : u"in " + QString::number(*days) + u" days";
        lines.append(u"Expires " + localDate(*expires) + u" (" + when + u")");
    } else {
        lines.append(u"Expired on " + localDate(*expires));
    }
    if (maxConnections) {
        lines.append(QString::number(activeConnections.value_or(0)) + u" of " + QString::number(*maxConnections) + u' ' +
                     (*maxConnections == 1 ? u"connection"_qs : u"connections"_qs) + u" in use");
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------

std::optional<TmdbInfo> parseXtreamInfo(const Json &answer) {
    const Json *infoPtr = jsonMember(answer, "info");
    if (!infoPtr || !infoPtr->is_object()) return std::nullopt;
    const Json &info = *infoPtr;
    TmdbInfo t;
    t.overview = firstStr(info, {"plot", "description"});
    if (const auto r = str(jsonMember(info, "rating"))) {
        bool ok = false;
        const double v = r->toDouble(&ok);
        if (ok && std::isfinite(v) && v > 0) t.voteAverage = v;
    }
    for (const char *k : {"releasedate", "releaseDate", "year"}) {
        const Json *v = jsonMember(info, k);
        if (!v || v->is_null()) continue;
        static const QRegularExpression yearRe(QStringLiteral("(19|20)\\d{2}"));
        if (const auto s = str(v)) {
            const auto m = yearRe.match(*s);
            if (m.hasMatch()) t.year = m.captured(0);
        }
        break;
    }
    if (const Json *b = jsonMember(info, "backdrop_path")) {
        // A list gives its first address; an empty list gives none.
        if (b->is_array()) {
            if (!b->empty()) t.backdrop = str(&(*b)[0]);
        } else {
            t.backdrop = str(b);
        }
    }
    t.poster = firstStr(info, {"movie_image", "cover_big", "cover"});
    if (const auto secs = intOfText(textOf(jsonMember(info, "duration_secs"))); secs && *secs >= 1) {
        t.runtime = int(std::min<qint64>(roundedMinutes(*secs), INT_MAX));
    } else {
        t.runtime = intOf(jsonMember(info, "episode_run_time"));
    }
    if (const auto castText = firstStr(info, {"cast", "actors"})) {
        for (const QString &piece : castText->split(u',')) {
            const QString name = trimmed(piece);
            if (name.isEmpty()) continue;
            t.castNames.append(name);
            if (t.castNames.size() == 8) break;
        }
        for (const QString &name : t.castNames) t.cast.append(Person{name, std::nullopt, std::nullopt});
    }
    if (const auto trailer = str(jsonMember(info, "youtube_trailer"))) {
        if (!trailer->contains(u'/')) {
            t.trailerKey = trailer;
        } else {
            const QUrl url(*trailer);
            if (url.isValid()) {
                const QString v = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
                const QString last = url.path().section(u'/', -1);
                if (!v.isEmpty()) t.trailerKey = v;
                else if (!last.isEmpty()) t.trailerKey = last;
            }
        }
    }
    t.genres = nameList(str(jsonMember(info, "genre")));
    t.directors = nameList(str(jsonMember(info, "director")));
    t.countries = nameList(str(jsonMember(info, "country")));
    t.certification = firstStr(info, {"mpaa_rating", "age"});

    TechInfo tech;
    if (const Json *video = jsonMember(info, "video"); video && video->is_object()) {
        tech.videoCodec = str(jsonMember(*video, "codec_name"));
        tech.width = intOf(jsonMember(*video, "width"));
        tech.height = intOf(jsonMember(*video, "height"));
    }
    if (const Json *audio = jsonMember(info, "audio"); audio && audio->is_object()) {
        tech.audioCodec = str(jsonMember(*audio, "codec_name"));
        tech.audioChannels = intOf(jsonMember(*audio, "channels"));
        if (const Json *tags = jsonMember(*audio, "tags"); tags && tags->is_object())
            tech.audioLanguage = str(jsonMember(*tags, "language"));
    }
    if (const Json *movie = jsonMember(answer, "movie_data"); movie && movie->is_object())
        tech.container = str(jsonMember(*movie, "container_extension"));
    if (const auto br = intOfText(textOf(jsonMember(info, "bitrate")))) tech.bitrate = *br;
    if (tech.videoCodec || tech.audioCodec || tech.container || tech.width || tech.audioChannels || tech.bitrate)
        t.tech = tech;

    const bool empty = !t.overview && !t.voteAverage && !t.year && !t.backdrop && !t.poster && !t.runtime &&
                       t.cast.isEmpty() && !t.trailerKey && t.genres.isEmpty() && !t.tech;
    if (empty) return std::nullopt;
    return t;
}

std::optional<int> episodeMinutes(const Json &info) {
    if (const auto s = str(jsonMember(info, "duration_secs"))) {
        if (const auto secs = intOfText(*s); secs && *secs > 0) return int(std::min<qint64>(roundedMinutes(*secs), INT_MAX));
    }
    const auto d = str(jsonMember(info, "duration"));
    if (!d) return std::nullopt;
    const QStringList parts = d->split(u':');
    QList<qint64> n;
    for (const QString &p : parts) {
        const auto v = intOfText(p);
        // Parts beyond the integer range give no length (and keep the sums below in range).
        if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
        n.append(*v);
    }
    qint64 minutes;
    if (n.size() == 3) minutes = n[0] * 60 + n[1] + (n[2] >= 30 ? 1 : 0);
    else if (n.size() == 2) minutes = n[0] + (n[1] >= 30 ? 1 : 0);
    else if (n.size() == 1) minutes = n[0];
    else return std::nullopt;
    if (minutes <= 0 || minutes > INT_MAX) return std::nullopt;
    return int(minutes);
}

QList<Episode> parseXtreamEpisodes(const QString &base, const QString &user, const QString &pass, const Json &answer) {
    QList<Episode> out;
    const Json *seasons = jsonMember(answer, "episodes");
    if (!seasons || !seasons->is_object()) return out;
    const QString prefix = base + u"/series/" + xtreamPathSegment(user) + u'/' + xtreamPathSegment(pass) + u'/';
    for (auto it = seasons->begin(); it != seasons->end(); ++it) {
        if (!it->is_array())
            throw FormatError(QStringLiteral("The provider sent the episodes of this series in an unexpected form."));
        const int season = int(intOfText(fromStd(it.key())).value_or(0));
        for (const Json &ep : *it) {
            if (!ep.is_object())
                throw FormatError(QStringLiteral("The provider sent the episodes of this series in an unexpected form."));
            Episode e;
            e.id = textOf(jsonMember(ep, "id"));
            e.season = season;
            e.episodeNum = int(intOfText(textOf(jsonMember(ep, "episode_num"))).value_or(0));
            const Json *title = jsonMember(ep, "title");
            e.title = title && !title->is_null() ? jsonText(*title) : u"Episode " + textOf(jsonMember(ep, "episode_num"));
            const Json *ext = jsonMember(ep, "container_extension");
            QString extension = ext && !ext->is_null() ? jsonText(*ext) : QString();
            if (extension.isEmpty()) extension = QStringLiteral("mp4");
            e.url = prefix + e.id + u'.' + extension;
            const Json *infoPtr = jsonMember(ep, "info");
            static const Json emptyObject = Json::object();
            const Json &info = infoPtr && infoPtr->is_object() ? *infoPtr : emptyObject;
            e.minutes = episodeMinutes(info);
            e.plot = str(jsonMember(info, "plot"));
            e.image = str(jsonMember(info, "movie_image"));
            e.released = firstStr(info, {"releasedate", "air_date"});
            out.append(std::move(e));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Episode &a, const Episode &b) {
        return a.season != b.season ? a.season < b.season : a.episodeNum < b.episodeNum;
    });
    return out;
}

QList<EpgEntry> parseShortEpg(const Json &answer) {
    QList<EpgEntry> out;
    const Json *list = jsonMember(answer, "epg_listings");
    if (!list || !list->is_array()) return out;
    for (const Json &e : *list) {
        if (!e.is_object()) continue;
        EpgEntry entry;
        const QString raw = textOf(jsonMember(e, "title"));
        const auto decoded = QByteArray::fromBase64Encoding(raw.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
        entry.title = raw;
        if (decoded) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(*decoded);
            if (!utf8.hasError()) entry.title = text;
        }
        entry.start = msOfSecondsText(textOf(jsonMember(e, "start_timestamp")));
        entry.stop = msOfSecondsText(textOf(jsonMember(e, "stop_timestamp")));
        out.append(std::move(entry));
    }
    return out;
}

Json parseXtreamJson(const QByteArray &body) {
    try {
        return parseJson(body); // also refuses nesting deeper than any answer has
    } catch (const FormatError &) {
        throw FormatError(QStringLiteral("The provider's answer could not be read."));
    }
}

} // namespace kv
