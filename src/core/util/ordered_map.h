/*
 * Keeps entries in a list in first-insertion order and a hash from each key to its list position;
 * every change keeps those positions right. Lookups go through the hash, iteration through the
 * list. Insert and remove may move the list, so pointers from find do not outlive them.
 */
#pragma once
// A map that remembers the order in which its keys were first inserted.
#include <QHash>
#include <QList>
#include <utility>

namespace kv {

template <typename K, typename V> class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    bool contains(const K &k) const { return m_index.contains(k); }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    // Inserts or replaces; a replaced key keeps its place.
    void insert(const K &k, V v) {
        auto it = m_index.constFind(k);
        if (it != m_index.constEnd()) {
            m_entries[*it].second = std::move(v);
        } else {
            // The new entry's index is the size before the append.
            m_index.insert(k, m_entries.size());
            m_entries.append(Entry(k, std::move(v)));
        }
    }

    // Removes a key; later keys move up one place.
    bool remove(const K &k) {
        auto it = m_index.constFind(k);
        if (it == m_index.constEnd()) return false;
        const qsizetype at = *it;
        m_entries.removeAt(at);
        // Every later position shifted, so the whole index is rebuilt: removing a from a, b, c
        // leaves b at 0 and c at 1, at a cost linear in the size.
        m_index.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i) m_index.insert(m_entries[i].first, i);
        return true;
    }

    const V *find(const K &k) const {
        auto it = m_index.constFind(k);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    // Non-const indexing of the QList may detach a shared copy.
    V *find(const K &k) {
        auto it = m_index.constFind(k);
        return it == m_index.constEnd() ? nullptr : &m_entries[*it].second;
    }
    V value(const K &k, const V &fallback = V()) const {
        const V *v = find(k);
        return v ? *v : fallback;
    }
    // Inserts a default value when missing.
    V &operator[](const K &k) {
        if (V *v = find(k)) return *v;
        insert(k, V());
        // A missing key was just appended, so it is the last entry.
        return m_entries.last().second;
    }

    QList<K> keys() const {
        QList<K> out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries) out.append(e.first);
        return out;
    }
    const QList<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    QList<Entry> m_entries;
    QHash<K, qsizetype> m_index;
};

} // namespace kv
