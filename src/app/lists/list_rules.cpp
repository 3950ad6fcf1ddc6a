/*
 * Pure helpers for the saved-titles pages. menuEntries serves both to show a title's menu and, in
 * MyListsModel::act, to check that an asked entry is offered, so an entry it leaves out is refused
 * there.
 */
#include "list_rules.h"

#include "l10n/l10n.h"
#include "library/search.h"

#include <algorithm>

namespace kv::lists {

ItemList aToZ(const ItemList &titles) {
    // Each name is normalized once into a key beside its item, not inside the comparator. The
    // items are then moved out in key order.
    std::vector<std::pair<QString, MediaItemPtr>> keyed;
    keyed.reserve(size_t(titles.size()));
    for (const MediaItemPtr &item : titles)
        keyed.emplace_back(normalizeSearch(item->name), item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    ItemList::Vector out;
    out.reserve(keyed.size());
    for (auto &[name, item] : keyed)
        out.push_back(std::move(item));
    return ItemList(std::move(out));
}

QList<MenuEntry> menuEntries(int index, int count, bool sorted, const QString &listName) {
    QList<MenuEntry> out;
    // An index outside 0 to count-1 gives no entries at all, not even remove.
    if (index < 0 || index >= count) return out;
    // In own order, index 0 of 3 gives later and remove, and the last of 3 gives top, earlier and
    // remove. A single title gives only remove, as does any title in A-to-Z order.
    if (!sorted) {
        if (index > 0) {
            out << MenuEntry{QStringLiteral("top"), kv::tr(QStringLiteral("Move to the top")),
                             QStringLiteral("vertical_align_top")};
            out << MenuEntry{QStringLiteral("earlier"), kv::tr(QStringLiteral("Move earlier")),
                             QStringLiteral("arrow_back")};
        }
        if (index < count - 1)
            out << MenuEntry{QStringLiteral("later"), kv::tr(QStringLiteral("Move later")),
                             QStringLiteral("arrow_forward")};
    }
    out << MenuEntry{QStringLiteral("remove"),
                     listName.isEmpty() ? kv::tr(QStringLiteral("Remove from My list"))
                                        : QStringLiteral("Remove from ") + listName,
                     QStringLiteral("close")};
    return out;
}

QString chipText(const QString &label, int count) {
    // Two spaces separate the label and the count, as in "Movies  12".
    return label + QStringLiteral("  ") + QString::number(count);
}

QString savedSubtitle(int here, int saved) {
    return QString::number(here) + QStringLiteral(" here · ") + QString::number(saved) + QStringLiteral(" saved");
}

} // namespace kv::lists
