#pragma once
// The catalogue value types: one playable or browsable entry, its categories, a provider's whole
// library, an episode and a saved provider. All immutable: built once, replaced, never changed in
// place. Lists are shared, so "the very same list" can be told by identity.
#include "util/json.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

enum class MediaKind { live, movie, series };

QString kindName(MediaKind k);
// Throws FormatError for a name that is not one of the three.
MediaKind kindFromName(const QString &name);

enum class SourceType { xtream, m3u, demo };

QString sourceTypeName(SourceType t);
SourceType sourceTypeFromName(const QString &name);

// HTTP headers to send with a stream ("Referer", "User-Agent", "Origin"), in insertion order.
class Headers {
public:
    using Entry = std::pair<QString, QString>;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    // Sets a header; a header of the same name is replaced in place.
    void set(const QString &name, const QString &value);
    std::optional<QString> value(const QString &name) const;
    void clear() { m_entries.clear(); }
    const QList<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }
    bool operator==(const Headers &o) const { return m_entries == o.m_entries; }

private:
    QList<Entry> m_entries;
};

// Values derived from one item object, computed the first time they are asked for and kept for
// the life of that object (the object is immutable, so they never go stale). A copied item starts
// with an empty memo, since the copy is usually changed before it is shared. Only one thread at a
// time reads an item's memo (the UI thread, or the worker that built the item).
struct ItemMemoData {
    mutable bool searchReady = false;
    mutable QString searchKey;   // the name in its comparable search form

    mutable bool keyReady = false;
    mutable QString itemKey;     // key()

    mutable bool ratingReady = false;
    mutable double rating = 0;   // the rating text read as a number, 0 when it is none

    mutable bool vodReady = false;
    mutable qint16 year = 0;     // release year found in the name, 0 when none
    mutable double vodRating = 0; // rating on a 10-point scale

    mutable bool langReady = false;
    mutable QString langCode;    // language read from the name, empty when none

    mutable qint8 quality = -1;  // picture quality rank of the name, -1 until known
    mutable qint16 nameCountry = -2; // country found in the name: table index, -1 none, -2 unknown

    mutable bool groupReady = false;
    mutable QString groupKey;    // the name without its quality words, for duplicate grouping

    mutable bool lowerReady = false;
    mutable QString lowerName;   // the name lower-cased, for sorting by name

    mutable bool titleReady = false;
    mutable QString titleKey;    // cleaned, normalised title and year, for matching versions
};

// Holds the memo block, made on first use so that an item nobody has asked about costs one pointer.
class ItemMemo {
public:
    ItemMemo() = default;
    ItemMemo(const ItemMemo &) {}
    ItemMemo &operator=(const ItemMemo &) { return *this; }
    ItemMemo(ItemMemo &&) noexcept = default;
    ItemMemo &operator=(ItemMemo &&) noexcept = default;

    ItemMemoData *operator->() const {
        if (!m_d) m_d = std::make_unique<ItemMemoData>();
        return m_d.get();
    }

private:
    mutable std::unique_ptr<ItemMemoData> m_d;
};

struct MediaItem {
    QString id;
    QString name;
    MediaKind kind = MediaKind::live;
    std::optional<QString> url;
    std::optional<QString> poster;
    QString cat;
    std::optional<QString> rating;
    std::optional<QString> plot;
    std::optional<QString> epg;
    std::optional<Headers> hdr;
    int arch = 0;
    std::optional<QString> src;

    ItemMemo memo;

    // kind:id, or kind:source:id for an item of an extra source.
    QString key() const;

    Json toJson() const;
    // Throws FormatError on a missing or non-string "id" or "name", or an unknown "kind".
    static MediaItem fromJson(const Json &j);
};

using MediaItemPtr = std::shared_ptr<const MediaItem>;

inline MediaItemPtr makeItem(MediaItem &&item) { return std::make_shared<const MediaItem>(std::move(item)); }

// An immutable, shared list of items. Copies share the same storage; sameAs tells whether two
// lists are the very same object.
class ItemList {
public:
    using Vector = std::vector<MediaItemPtr>;

    ItemList();
    explicit ItemList(Vector items);

    qsizetype size() const { return qsizetype(m_d->size()); }
    bool isEmpty() const { return m_d->empty(); }
    const MediaItemPtr &operator[](qsizetype i) const { return (*m_d)[size_t(i)]; }
    const MediaItemPtr &at(qsizetype i) const { return (*m_d)[size_t(i)]; }
    auto begin() const { return m_d->cbegin(); }
    auto end() const { return m_d->cend(); }
    const Vector &vector() const { return *m_d; }
    bool sameAs(const ItemList &o) const { return m_d == o.m_d; }

private:
    std::shared_ptr<const Vector> m_d;
};

struct Category {
    QString id;
    QString name;
    bool operator==(const Category &o) const { return id == o.id && name == o.name; }
};

using CategoryList = QList<Category>;

struct Catalog {
    CategoryList liveCategories;
    CategoryList movieCategories;
    CategoryList seriesCategories;
    ItemList live;
    ItemList movies;
    ItemList series;
    std::optional<QString> guideUrl;

    // live, then films, then series, as a new list.
    ItemList all() const;
    bool isEmpty() const { return live.isEmpty() && movies.isEmpty() && series.isEmpty(); }
    const ItemList &itemsOf(MediaKind k) const;
    const CategoryList &categoriesOf(MediaKind k) const;
};

using CatalogPtr = std::shared_ptr<const Catalog>;

// The empty catalogue: six empty lists and no guide address. Always the same object.
CatalogPtr emptyCatalog();

inline CatalogPtr makeCatalog(Catalog &&c) { return std::make_shared<const Catalog>(std::move(c)); }

struct Episode {
    QString id;
    int season = 0;
    int episodeNum = 0;
    QString title;
    QString url;
    std::optional<int> minutes;
    std::optional<QString> plot;
    std::optional<QString> image;
    std::optional<QString> released;
};

struct Source {
    QString name;
    SourceType type = SourceType::m3u;
    QString url;
    QString user;
    QString pass;

    Json toJson() const;
    // Throws FormatError when "name" or "type" is missing, not a string, or the type is unknown.
    static Source fromJson(const Json &j);
    bool operator==(const Source &o) const {
        return name == o.name && type == o.type && url == o.url && user == o.user && pass == o.pass;
    }
};

} // namespace kv
