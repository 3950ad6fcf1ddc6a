/*
 * Finds an item of a catalogue's live, film and series lists by its key text, through a table of
 * 8-byte entries that pair a key hash with a place. The constructor hashes every item, in parts on
 * worker threads, and sorts the table; find hashes the query, jumps to the first entry with that
 * hash, and compares the real keys of each such entry through at, which turns a place back into a
 * list and a position.
 */
#include "library/item_index.h"

#include "library/search.h"
#include "library/text_match.h"
#include "util/parallel.h"

#include <algorithm>

namespace kv {

namespace {

// Positions take the low 30 bits and the list number (0 live, 1 films, 2 series) the top two.
constexpr std::uint32_t positionBits = 30;
constexpr std::uint32_t positionMask = (std::uint32_t(1) << positionBits) - 1;

} // namespace

ItemKeyIndex::ItemKeyIndex(CatalogPtr catalog) : m_catalog(std::move(catalog)) {
    if (!m_catalog) return;
    const ItemList *lists[3] = {&m_catalog->live, &m_catalog->movies, &m_catalog->series};
    size_t total = 0;
    for (const ItemList *list : lists)
        total += size_t(std::min<qsizetype>(list->size(), positionMask + 1));
    m_entries.resize(total);
    size_t offset = 0;
    for (std::uint32_t l = 0; l < 3; ++l) {
        const ItemList &list = *lists[l];
        const size_t n = size_t(std::min<qsizetype>(list.size(), positionMask + 1));
        Entry *out = m_entries.data() + offset;
        inParts(n, 16384, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                out[i] = Entry{itemKeyHash(*list[qsizetype(i)]), l << positionBits | std::uint32_t(i)};
        });
        offset += n;
    }
    std::sort(m_entries.begin(), m_entries.end());
}

const MediaItemPtr &ItemKeyIndex::at(std::uint32_t place) const {
    const std::uint32_t list = place >> positionBits;
    const ItemList &items = list == 0 ? m_catalog->live : list == 1 ? m_catalog->movies : m_catalog->series;
    return items[qsizetype(place & positionMask)];
}

MediaItemPtr ItemKeyIndex::find(const QString &key) const {
    if (m_entries.empty()) return nullptr;
    const std::uint32_t hash = textmatch::fnv1a(textmatch::units(key));
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{hash, 0});
    MediaItemPtr found;
    // Equal hashes are sorted by place, so the loop keeps overwriting found and ends on the last
    // match in live, film, series order; comparing key() rules out hash collisions.
    for (; it != m_entries.end() && it->hash == hash; ++it) {
        const MediaItemPtr &item = at(it->place);
        if (item->key() == key) found = item;
    }
    return found;
}

} // namespace kv
