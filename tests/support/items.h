#pragma once
// Small factories for catalogue items and readers of item lists, shared by the tests.
//
//   const ItemList list({kv::test::item(u"1"_qs, u"CNN"_qs), kv::test::item(u"2"_qs, u"Dune"_qs, MediaKind::movie)});
//   QCOMPARE(kv::test::names(list), QStringList({u"CNN"_qs, u"Dune"_qs}));
#include "models/media.h"

#include <QStringList>
#include <optional>

namespace kv::test {

// An item with an id, a name, a kind, a category and a rating; every other field keeps its default.
inline MediaItemPtr item(const QString &id, const QString &name, MediaKind kind = MediaKind::live,
                         const QString &cat = {}, std::optional<QString> rating = std::nullopt) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = kind;
    m.cat = cat;
    m.rating = std::move(rating);
    return makeItem(std::move(m));
}

// The names of a list's items, in order.
inline QStringList names(const ItemList &list) {
    QStringList out;
    for (const MediaItemPtr &i : list)
        out.append(i->name);
    return out;
}

// The ids of a list's items, in order.
inline QStringList ids(const ItemList &list) {
    QStringList out;
    for (const MediaItemPtr &i : list)
        out.append(i->id);
    return out;
}

} // namespace kv::test
