#pragma once
// The catalogue value types: one playable or browsable entry, its categories, a provider's whole
// library, an episode and a saved provider. All immutable: built once, replaced, never changed in
// place. Lists are shared, so "the very same list" can be told by identity.
#include "util/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

enum class MediaKind { live, movie, series };

QString kindName(MediaKind k);
// Throws FormatError for a name that is not one of the three.
MediaKind kindFromName(const QString &name);
// The kind's plural as the pages name it, in English: "Channels", "Movies", "Series".
inline QString kindPlural(MediaKind k) {
    return QString::fromLatin1(k == MediaKind::live ? "Channels" : k == MediaKind::movie ? "Movies" : "Series");
}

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

// An optional text kept as UTF-8: the long, mostly ASCII addresses of a catalogue (stream and
// logo addresses) take one byte per character instead of two, and a parser can store the bytes it
// read without widening them. It reads like std::optional<QString>: has_value, *, ->, value,
// value_or, comparisons with another optional text or with std::nullopt, and conversion to
// std::optional<QString>. Every read decodes the text anew, so it suits the fields that are read
// for the items on screen or the one being played, not the ones every filter reads.
class OptText {
public:
    OptText() = default;
    OptText(std::nullopt_t) {}
    OptText(const QString &s) : m_utf8(present(s.toUtf8())) {}
    OptText(const std::optional<QString> &s) : m_utf8(s ? present(s->toUtf8()) : QByteArray()) {}
    // Anything that makes a QString (string builder expressions, literals).
    template <typename T>
    requires(std::is_convertible_v<T &&, QString> && !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, OptText> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::optional<QString>>) OptText(T &&s)
        : OptText(QString(std::forward<T>(s))) {}

    // A present text from UTF-8 bytes as they are (an empty view gives a present empty text);
    // malformed sequences read as U+FFFD, as QString::fromUtf8 reads them.
    static OptText fromUtf8(QByteArrayView utf8) {
        OptText t;
        t.m_utf8 = present(utf8.toByteArray());
        return t;
    }
    // The same, keeping the given bytes without a copy.
    static OptText fromUtf8(QByteArray &&utf8) {
        OptText t;
        t.m_utf8 = present(std::move(utf8));
        return t;
    }

    bool has_value() const { return !m_utf8.isNull(); }
    explicit operator bool() const { return has_value(); }
    QString operator*() const { return QString::fromUtf8(m_utf8); }
    QString value() const {
        if (!has_value()) throw std::bad_optional_access();
        return **this;
    }
    template <typename U> QString value_or(U &&fallback) const {
        return has_value() ? **this : QString(std::forward<U>(fallback));
    }
    // item.url->startsWith(...): the decoded text lives until the end of the expression.
    struct Arrow {
        QString text;
        const QString *operator->() const { return &text; }
    };
    Arrow operator->() const { return Arrow{**this}; }
    operator std::optional<QString>() const {
        return has_value() ? std::optional<QString>(**this) : std::nullopt;
    }
    void reset() { m_utf8 = QByteArray(); }
    // The bytes; empty when there is no text.
    QByteArrayView utf8() const { return m_utf8; }
    // Heap bytes held (for memory figures).
    qsizetype capacity() const { return m_utf8.capacity(); }

    friend bool operator==(const OptText &a, const OptText &b) {
        if (a.has_value() != b.has_value()) return false;
        if (a.m_utf8 == b.m_utf8) return true;
        // Different bytes may still read the same when one of them is malformed.
        return *a == *b;
    }
    friend bool operator==(const OptText &a, const std::optional<QString> &b) {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const OptText &a, std::nullopt_t) { return !a.has_value(); }

private:
    // The bytes of a present text: never null, also when empty.
    static QByteArray present(QByteArray b) { return b.isNull() ? QByteArray("", 0) : b; }
    QByteArray m_utf8; // null: no text
};

// An optional QString in the space of a QString (a null text stands for "none"; a present text is
// never null, also when empty), for the optional fields that most items leave out. It reads like
// std::optional<QString> and converts to and from it.
class OptString {
public:
    OptString() = default;
    OptString(std::nullopt_t) {}
    OptString(const QString &s) : m_s(present(s)) {}
    OptString(QString &&s) : m_s(present(std::move(s))) {}
    OptString(const std::optional<QString> &s) : m_s(s ? present(*s) : QString()) {}
    // Anything that makes a QString (string builder expressions, literals).
    template <typename T>
    requires(std::is_convertible_v<T &&, QString> && !std::is_same_v<std::remove_cvref_t<T>, QString> &&
             !std::is_same_v<std::remove_cvref_t<T>, OptString> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::optional<QString>>) OptString(T &&s)
        : OptString(QString(std::forward<T>(s))) {}

    bool has_value() const { return !m_s.isNull(); }
    explicit operator bool() const { return has_value(); }
    const QString &operator*() const { return m_s; }
    const QString *operator->() const { return &m_s; }
    const QString &value() const {
        if (!has_value()) throw std::bad_optional_access();
        return m_s;
    }
    template <typename U> QString value_or(U &&fallback) const {
        return has_value() ? m_s : QString(std::forward<U>(fallback));
    }
    operator std::optional<QString>() const {
        return has_value() ? std::optional<QString>(m_s) : std::nullopt;
    }
    void reset() { m_s = QString(); }

    friend bool operator==(const OptString &a, const OptString &b) {
        return a.has_value() == b.has_value() && a.m_s == b.m_s;
    }
    friend bool operator==(const OptString &a, const std::optional<QString> &b) {
        return a.has_value() == b.has_value() && (!b || a.m_s == *b);
    }
    friend bool operator==(const OptString &a, const QString &b) { return a.has_value() && a.m_s == b; }
    friend bool operator==(const OptString &a, std::nullopt_t) { return !a.has_value(); }

private:
    static QString present(QString s) { return s.isNull() ? QStringLiteral("") : s; }
    QString m_s; // null: none
};

// Values derived from one item object, computed the first time they are asked for and kept for
// the life of that object (the object is immutable, so they never go stale). A copied item starts
// with an empty memo, since the copy is usually changed before it is shared. Only one thread at a
// time reads an item's memo (the UI thread, or the worker that built the item).
struct ItemMemoData {
    mutable bool searchReady = false;
    mutable QString searchKey; // the name in its comparable search form

    mutable bool keyReady = false;
    mutable QString itemKey; // key()

    mutable bool ratingReady = false;
    mutable double rating = 0; // the rating text read as a number, 0 when it is none

    mutable bool vodReady = false;
    mutable qint16 year = 0;      // release year found in the name, 0 when none
    mutable double vodRating = 0; // rating on a 10-point scale

    mutable bool langReady = false;
    mutable QString langCode; // language read from the name, empty when none

    mutable qint8 quality = -1;      // picture quality rank of the name, -1 until known
    mutable qint16 nameCountry = -2; // country found in the name: table index, -1 none, -2 unknown

    mutable bool groupReady = false;
    mutable QString groupKey; // the name without its quality words, for duplicate grouping

    mutable bool lowerReady = false;
    mutable QString lowerName; // the name lower-cased, for sorting by name

    mutable bool titleReady = false;
    mutable QString titleKey; // cleaned, normalised title and year, for matching versions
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
    // The memo block when something has been asked already; null otherwise (and none is made).
    const ItemMemoData *ifMade() const { return m_d.get(); }

private:
    mutable std::unique_ptr<ItemMemoData> m_d;
};

struct MediaItem {
    QString id;
    QString name;
    MediaKind kind = MediaKind::live;
    int arch = 0; // beside kind, where it costs no padding
    OptText url;
    OptText poster;
    QString cat;
    OptString rating;
    OptString plot;
    OptString epg;
    std::optional<Headers> hdr;
    OptString src;

    ItemMemo memo;

    // kind:id, or kind:source:id for an item of an extra source.
    QString key() const;

    Json toJson() const;
    // Throws FormatError on a missing or non-string "id" or "name", or an unknown "kind".
    static MediaItem fromJson(const Json &j);
};

using MediaItemPtr = std::shared_ptr<const MediaItem>;

inline MediaItemPtr makeItem(MediaItem &&item) {
    return std::make_shared<const MediaItem>(std::move(item));
}

// Makes the items of a large list, as the parsers do: the items lie in blocks of a few hundred,
// one heap allocation each, instead of one allocation (and one reference count) per item, which
// is both faster to build and smaller. Each item's pointer shares the hold of its block, so an
// item kept alone keeps its block's memory until it goes.
class ItemMaker {
public:
    MediaItemPtr make(MediaItem &&item) {
        if (!m_block || m_block->size() == m_block->capacity()) {
            m_block = std::make_shared<std::vector<MediaItem>>();
            m_block->reserve(blockSize);
        }
        m_block->push_back(std::move(item)); // never beyond the capacity: the items do not move
        return MediaItemPtr(m_block, &m_block->back());
    }
    static constexpr size_t blockSize = 128;

private:
    std::shared_ptr<std::vector<MediaItem>> m_block;
};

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

    // Lets go of a list. Letting go of the last hold on many items takes long (each item is touched),
    // so a long list is let go on a worker.
    static void release(ItemList list);
    static constexpr qsizetype releaseAwayFrom = 5000;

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

inline CatalogPtr makeCatalog(Catalog &&c) {
    return std::make_shared<const Catalog>(std::move(c));
}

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
