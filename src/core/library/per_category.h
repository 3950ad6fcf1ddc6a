#pragma once
// Facts about categories worked out once per kind and category id within one call (such as an
// item's category name, its normalised form, its country or language), for the filters that go
// through whole lists.
#include "models/media.h"
#include "library/text_match.h"

#include <string_view>
#include <unordered_map>

namespace kv {

template <typename T> class PerCategory {
public:
    // The facts of the item's category; make(item) works them out the first time. The items
    // asked about must outlive this object (their category ids are the keys).
    template <typename Make> T &get(const MediaItem &item, Make &&make) {
        if (m_last && m_lastKind == item.kind && *m_lastCat == item.cat) return *m_last;
        auto &map = m_maps[int(item.kind)];
        const std::u16string_view id = textmatch::units(item.cat);
        auto it = map.find(id);
        if (it == map.end()) it = map.emplace(id, make(item)).first;
        m_last = &it->second;
        m_lastKind = item.kind;
        m_lastCat = &item.cat;
        return it->second;
    }

private:
    std::unordered_map<std::u16string_view, T, textmatch::UnitsHash> m_maps[3];
    T *m_last = nullptr; // unordered_map keeps its elements in place
    MediaKind m_lastKind = MediaKind::live;
    const QString *m_lastCat = nullptr;
};

} // namespace kv
