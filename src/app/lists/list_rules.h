#pragma once
// The rules of the saved-titles pages: the A-to-Z order, the entries of a title's menu, the chip
// texts and the collection rows' subtitle. Pure functions, so that tables can test them.
#include "models/media.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::lists {

// A sorted copy of the titles: ascending by the search form of the name, compared as plain text
// (stable, so equal names keep their saved order).
ItemList aToZ(const ItemList &titles);

// One entry of a title's menu: "top", "earlier", "later" or "remove", its text and its icon.
struct MenuEntry {
    QString id;
    QString title;
    QString icon;
};
// The entries for the title at `index` of `count` shown titles. The moves are offered only in the
// own order and only where the title can go; `listName` empty means My list (the favourites).
QList<MenuEntry> menuEntries(int index, int count, bool aToZ, const QString &listName);

// The chip row: "My list  N", then "name  N" per list (shown as written).
QString chipText(const QString &label, int count);

// "3 here · 5 saved" (shown as written).
QString savedSubtitle(int here, int saved);

} // namespace kv::lists
