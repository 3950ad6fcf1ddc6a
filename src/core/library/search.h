#pragma once
// The comparable form of names and the search index over a library.
//
// normalizeSearch turns any text into lower-case ASCII letters and digits (accented Latin letters
// folded to their base letter, other non-ASCII characters kept) with single spaces between runs.
// Every place that compares names compares them in this form.
//
// SearchIndex prepares a catalogue once (normalised names, their words with a character mask each,
// normalised category names, ratings) into flat arrays, and then answers typed queries with one
// pass over them, without allocating per entry.
#include "models/media.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace kv {

// Lower-cases, folds accented Latin letters, turns every other ASCII character into a single
// separating space and trims the ends. "Ciné+ HD (FR)" gives "cine hd fr".
QString normalizeSearch(QStringView text);
inline QString normalizeSearch(const QString &text) {
    return normalizeSearch(QStringView(text));
}

// The item's name in normalised form, computed once per item object.
const QString &searchKeyOf(const MediaItem &item);

// The item's key (MediaItem::key), computed once per item object.
const QString &keyOf(const MediaItem &item);

// A hash of the item's key, the same as textmatch::fnv1a of key(), computed without building the
// key text.
std::uint32_t itemKeyHash(const MediaItem &item);

// A set of item keys to test many items against: each item is first checked by its key hash,
// and only a hash that is in the set has its key text compared. The set must outlive this.
class ItemKeySet {
public:
    explicit ItemKeySet(const QSet<QString> &keys);
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const MediaItem &item) const;

private:
    const QSet<QString> &m_keys;
    std::vector<std::uint32_t> m_hashes; // sorted
};

// A text read as a decimal number: blanks at the ends are ignored; an optional sign, digits with
// an optional fraction and exponent. None for anything else (also for infinities and NaN).
std::optional<double> parseDecimal(QStringView text);

// The item's rating text read as a decimal number, 0 when absent or not a number; computed once
// per item object.
double ratingValueOf(const MediaItem &item);

// Compares two texts code unit by code unit (negative, 0 or positive).
inline int compareUnits(QStringView a, QStringView b) {
    return std::u16string_view(reinterpret_cast<const char16_t *>(a.utf16()), size_t(a.size()))
        .compare(std::u16string_view(reinterpret_cast<const char16_t *>(b.utf16()), size_t(b.size())));
}

// Sorts positions by a text key in code unit order, keeping the order of equal keys. keyAt gives,
// for a position, a text that lives at least as long as the sort (such as a per-item memo); each
// key is read once.
template <typename KeyAt> void stableSortPositionsByText(std::vector<std::uint32_t> &positions, KeyAt keyAt) {
    struct Slot {
        std::uint64_t prefix; // the first four code units, ordered like the text
        std::u16string_view text;
        std::uint32_t at;
    };
    std::vector<Slot> slots;
    slots.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const QString &k = keyAt(positions[i]);
        const std::u16string_view t(reinterpret_cast<const char16_t *>(k.utf16()), size_t(k.size()));
        std::uint64_t p = 0;
        for (size_t u = 0; u < 4; ++u)
            p = p << 16 | (u < t.size() ? t[u] : 0);
        slots.push_back(Slot{p, t, std::uint32_t(i)});
    }
    std::sort(slots.begin(), slots.end(), [](const Slot &a, const Slot &b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = a.text.compare(b.text);
        return c != 0 ? c < 0 : a.at < b.at;
    });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(positions.size());
    for (const Slot &s : slots)
        sorted.push_back(positions[s.at]);
    positions = std::move(sorted);
}

// Sorts items by a text key in code unit order, keeping the order of equal keys. keyOf gives a
// text that lives at least as long as the sort (such as a per-item memo); each key is read once.
template <typename KeyOf> void stableSortByText(ItemList::Vector &items, KeyOf keyOf) {
    std::vector<std::uint32_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint32_t(i);
    stableSortPositionsByText(order, [&](std::uint32_t i) -> const QString & { return keyOf(*items[i]); });
    ItemList::Vector sorted;
    sorted.reserve(items.size());
    for (std::uint32_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// Restricted Damerau-Levenshtein distance (optimal string alignment) over UTF-16 code units.
int editDistance(QStringView a, QStringView b);

// editDistance(a, b) <= 1, decided in one pass without a table.
bool withinOneEdit(std::u16string_view a, std::u16string_view b);

// One-typo match of a query token t against a word w of a name.
bool typoMatch(std::u16string_view w, std::u16string_view t);

enum class SearchSort { best, az, rating };

struct SearchFilters {
    std::set<MediaKind> kinds{};       // empty: every kind
    std::optional<QString> category{}; // a category name
    std::optional<double> minRating{};
    QStringList languages{}; // language codes, as languageCodeOf gives them; empty: any language
    SearchSort sort = SearchSort::best;
};

class SearchIndex {
public:
    static constexpr int maxResults = 400;

    // An empty index.
    SearchIndex();

    static SearchIndex of(const Catalog &catalog);

    qsizetype length() const;

    // Bytes held by the index's own tables (not the items it shares with the catalogue).
    qsizetype memoryBytes() const;

    // The names of the categories of a kind, in catalogue order.
    QStringList categoryNames(MediaKind kind) const;

    // The ranked items matching every word of the query; at most 400. A query that normalises to
    // fewer than 2 characters gives nothing.
    ItemList search(const QString &query, const QSet<QString> &favorites = {},
                    const SearchFilters &filters = {}, const QSet<QString> &recent = {}) const;

    // The score of the entry at position i (live channels, then films, then series, each in
    // catalogue order) for a query: 0 when it does not match; without the favourite and recent
    // bonuses.
    double scoreOf(qsizetype i, const QString &query) const;

    struct Data;

private:
    std::shared_ptr<const Data> m_d;
};

} // namespace kv
