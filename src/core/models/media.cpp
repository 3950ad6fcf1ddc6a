/*
 * Implements the catalogue value types' conversions and helpers: kind and source-type names to and
 * from text, the ordered header list, JSON writing and reading of items and sources, and the
 * shared list and catalogue accessors. Writing and reading are paired. toJson writes null for an
 * absent optional text and leaves out hdr, arch and src when unset, and fromJson reads null and
 * absent alike as none. Reading throws FormatError on a wrong type or an unknown name rather than
 * guessing. A long list's last hold is handed to the global thread pool.
 */
#include "models/media.h"
#include "util/error.h"

#include <QThreadPool>

#include <climits>
#include <cmath>

namespace kv {

// The trailing return is reached only for a value outside the three enumerators, which then reads
// as "live".
QString kindName(MediaKind k) {
    switch (k) {
    case MediaKind::live: return QStringLiteral("live");
    case MediaKind::movie: return QStringLiteral("movie");
    case MediaKind::series: return QStringLiteral("series");
    }
    return QStringLiteral("live");
}

// Names are matched exactly and with case, so "Movie" throws.
MediaKind kindFromName(const QString &name) {
    if (name == u"live") return MediaKind::live;
    if (name == u"movie") return MediaKind::movie;
    if (name == u"series") return MediaKind::series;
    throw FormatError(QStringLiteral("Unknown media kind: %1").arg(name));
}

QString sourceTypeName(SourceType t) {
    switch (t) {
    case SourceType::xtream: return QStringLiteral("xtream");
    case SourceType::m3u: return QStringLiteral("m3u");
    case SourceType::demo: return QStringLiteral("demo");
    }
    // A value outside the enumerators reads as "m3u", the type a Source starts with.
    return QStringLiteral("m3u");
}

SourceType sourceTypeFromName(const QString &name) {
    if (name == u"xtream") return SourceType::xtream;
    if (name == u"m3u") return SourceType::m3u;
    if (name == u"demo") return SourceType::demo;
    throw FormatError(QStringLiteral("Unknown source type: %1").arg(name));
}

// A linear search with exact, case-sensitive names. Setting "Referer" twice keeps one entry, at
// its first position, holding the later value.
void Headers::set(const QString &name, const QString &value) {
    for (auto &e : m_entries) {
        if (e.first == name) {
            e.second = value;
            return;
        }
    }
    m_entries.append(Entry(name, value));
}

std::optional<QString> Headers::value(const QString &name) const {
    for (const auto &e : m_entries)
        if (e.first == name) return e.second;
    return std::nullopt;
}

// For example, a film with id "42" gives "movie:42", and with src "extra" gives "movie:extra:42";
// a present but empty src still takes the longer form.
QString MediaItem::key() const {
    if (src) return kindName(kind) + u':' + *src + u':' + id;
    return kindName(kind) + u':' + id;
}

namespace {
// None becomes JSON null, so the member is always written and readOptText reads it back as none.
Json optText(const std::optional<QString> &v) { return v ? Json(toStd(*v)) : Json(nullptr); }

// Absent and null both read as none; any other non-text value throws rather than being turned into
// text.
std::optional<QString> readOptText(const Json &j, const char *key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw FormatError(QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
    return fromStd(it->get_ref<const std::string &>());
}

// Unlike readOptText, this also throws for null.
QString requireText(const Json &j, const char *key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        throw FormatError(QStringLiteral("\"%1\" is missing or not text").arg(QLatin1String(key)));
    return fromStd(it->get_ref<const std::string &>());
}
} // namespace

Json MediaItem::toJson() const {
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["kind"] = toStd(kindName(kind));
    j["url"] = optText(url);
    j["poster"] = optText(poster);
    j["cat"] = toStd(cat);
    j["rating"] = optText(rating);
    j["plot"] = optText(plot);
    j["epg"] = optText(epg);
    // An empty header set is left out like no headers, so it reads back as no hdr rather than an
    // empty one.
    if (hdr && !hdr->isEmpty()) {
        Json h = Json::object();
        for (const auto &e : *hdr) h[toStd(e.first)] = toStd(e.second);
        j["hdr"] = std::move(h);
    }
    // Zero archive days is left out; fromJson then keeps the default 0.
    if (arch > 0) j["arch"] = arch;
    if (src) j["src"] = toStd(*src);
    return j;
}

MediaItem MediaItem::fromJson(const Json &j) {
    if (!j.is_object()) throw FormatError(QStringLiteral("An item must be an object"));
    MediaItem m;
    m.id = requireText(j, "id");
    m.name = requireText(j, "name");
    {
        auto it = j.find("kind");
        if (it == j.end() || !it->is_string()) throw FormatError(QStringLiteral("\"kind\" is missing or not text"));
        m.kind = kindFromName(fromStd(it->get_ref<const std::string &>()));
    }
    m.url = readOptText(j, "url");
    m.poster = readOptText(j, "poster");
    // A missing or null "cat" reads as the empty text, since cat is not optional.
    m.cat = readOptText(j, "cat").value_or(QString());
    m.rating = readOptText(j, "rating");
    m.plot = readOptText(j, "plot");
    m.epg = readOptText(j, "epg");
    if (auto it = j.find("hdr"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) throw FormatError(QStringLiteral("\"hdr\" must be an object"));
        Headers h;
        // Unlike the other fields, header values of any JSON type are taken in their text form,
        // and names go through set, so a repeated name keeps one entry.
        for (auto e = it->begin(); e != it->end(); ++e) h.set(fromStd(e.key()), jsonText(e.value()));
        m.hdr = std::move(h);
    }
    if (auto it = j.find("arch"); it != j.end() && !it->is_null()) {
        if (!it->is_number()) throw FormatError(QStringLiteral("\"arch\" must be a number"));
        // Days of archive, saturated to the range of the field; none below zero.
        if (it->is_number_unsigned()) {
            // For example, 5000000000 becomes INT_MAX.
            m.arch = int(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT_MAX));
        } else if (it->is_number_integer()) {
            // A negative whole number such as -3 becomes 0.
            m.arch = int(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, INT_MAX));
        } else {
            const double d = it->get<double>();
            // For example, 2.9 gives 2 and -1.5 gives 0. NaN and the infinities give 0, since the
            // clamp and cast need a finite value.
            m.arch = std::isfinite(d) ? int(std::clamp(std::trunc(d), 0.0, double(INT_MAX))) : 0;
        }
    }
    m.src = readOptText(j, "src");
    return m;
}

ItemList::ItemList() {
    // Every default-made list shares this one static empty vector, so default lists are sameAs one
    // another and making one allocates nothing.
    static const std::shared_ptr<const Vector> empty = std::make_shared<const Vector>();
    m_d = empty;
}

ItemList::ItemList(Vector items) : m_d(std::make_shared<const Vector>(std::move(items))) {}

void ItemList::release(ItemList list) {
    // A list under 5000 items is let go here, on the caller's thread.
    if (list.size() < releaseAwayFrom) return;
    // The lambda moves the storage pointer out of the parameter, so the drop happens on a pool
    // thread. If other copies still share the storage, reset there only lowers the count.
    QThreadPool::globalInstance()->start([d = std::move(list.m_d)]() mutable { d.reset(); });
}

ItemList Catalog::all() const {
    ItemList::Vector v;
    // One reserve covers all three lists, so the inserts never reallocate; the item pointers are
    // shared with the source lists, not deep-copied.
    v.reserve(size_t(live.size() + movies.size() + series.size()));
    v.insert(v.end(), live.begin(), live.end());
    v.insert(v.end(), movies.begin(), movies.end());
    v.insert(v.end(), series.begin(), series.end());
    return ItemList(std::move(v));
}

const ItemList &Catalog::itemsOf(MediaKind k) const {
    switch (k) {
    case MediaKind::live: return live;
    case MediaKind::movie: return movies;
    case MediaKind::series: return series;
    }
    // Fallback for a value outside the enumerators.
    return live;
}

const CategoryList &Catalog::categoriesOf(MediaKind k) const {
    switch (k) {
    case MediaKind::live: return liveCategories;
    case MediaKind::movie: return movieCategories;
    case MediaKind::series: return seriesCategories;
    }
    return liveCategories;
}

CatalogPtr emptyCatalog() {
    // Each call returns the same static object, so a pointer comparison can tell the empty
    // catalogue.
    static const CatalogPtr empty = std::make_shared<const Catalog>();
    return empty;
}

Json Source::toJson() const {
    Json j = Json::object();
    j["name"] = toStd(name);
    j["type"] = toStd(sourceTypeName(type));
    j["url"] = toStd(url);
    j["user"] = toStd(user);
    j["pass"] = toStd(pass);
    return j;
}

Source Source::fromJson(const Json &j) {
    if (!j.is_object()) throw FormatError(QStringLiteral("A source must be an object"));
    Source s;
    s.name = requireText(j, "name");
    s.type = sourceTypeFromName(requireText(j, "type"));
    // Only name and type are required; url, user and pass read as empty text when absent or null,
    // while a non-text value still throws.
    s.url = readOptText(j, "url").value_or(QString());
    s.user = readOptText(j, "user").value_or(QString());
    s.pass = readOptText(j, "pass").value_or(QString());
    return s;
}

} // namespace kv
