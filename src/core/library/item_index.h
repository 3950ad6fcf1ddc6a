#pragma once
// The items of a catalogue by key, for looking one up by its key text: a sorted table of each
// item's key hash and place (8 bytes an item), made without writing a single key text.
#include "models/media.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kv {

class ItemKeyIndex {
public:
    ItemKeyIndex() = default;
    // The live channels, films and series of the catalogue (kept alive by the index). A long
    // catalogue is hashed in parts on the worker threads.
    explicit ItemKeyIndex(CatalogPtr catalog);

    // The catalogue it was made from (the very same object), or null for an empty index.
    const CatalogPtr &catalog() const { return m_catalog; }
    // The item whose key is `key` (the last in list order when keys repeat), or null.
    MediaItemPtr find(const QString &key) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t place; // list in the top two bits, position in the rest
        bool operator<(const Entry &o) const { return hash != o.hash ? hash < o.hash : place < o.place; }
    };
    const MediaItemPtr &at(std::uint32_t place) const;

    CatalogPtr m_catalog;
    std::vector<Entry> m_entries; // by hash, then by place
};

} // namespace kv
