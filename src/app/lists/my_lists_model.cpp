/*
 * Drives the My lists page. m_selected holds the list asked for, and m_shown holds the list
 * rebuild actually found, which falls back to My list when that name no longer exists. rebuild
 * reads the names, the chip texts and the shown titles from AppState and pushes the titles through
 * setTitles. Edits go to AppState; act relies on the followed notices to rebuild, while renameList
 * and deleteList also call rebuild themselves.
 */
#include "my_lists_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "list_rules.h"
#include "state/app_state.h"

namespace kv {

MyListsModel::MyListsModel(QObject *parent) : TitleGridModel(parent) {
    follow();
}

QString MyListsModel::title() const {
    return m_shown.isEmpty() ? kv::tr(QStringLiteral("My lists")) : m_shown;
}

int MyListsModel::chip() const {
    // Chip 0 is My list, so a list's chip is its place among the names plus one. rebuild only
    // takes m_shown from m_names, so indexOf finds it there.
    return m_shown.isEmpty() ? 0 : int(m_names.indexOf(m_shown)) + 1;
}

void MyListsModel::setAToZ(bool on) {
    if (on == m_aToZ) return;
    m_aToZ = on;
    Q_EMIT aToZChanged();
    rebuild();
}

QString MyListsModel::emptyHint() const {
    return m_shown.isEmpty()
               ? kv::tr(QStringLiteral(
                     "Nothing here yet. Press and hold a title, or choose My list on its page, to save it here."))
               : kv::tr(QStringLiteral("Nothing here yet. Open a movie or series and choose Add to collection."));
}

void MyListsModel::chooseChip(int index) {
    // Any index outside 1 to names.size(), 0 included, selects My list.
    select(index > 0 && index <= m_names.size() ? m_names.at(index - 1) : QString());
}

void MyListsModel::select(const QString &name) {
    // Choosing the name already selected does not rebuild.
    if (name == m_selected) return;
    m_selected = name;
    rebuild();
}

void MyListsModel::rebuild() {
    AppState *a = app();
    m_names.clear();
    if (a)
        for (const auto &[name, keys] : a->collections())
            m_names << name;
    // A list deleted or renamed elsewhere falls back to My list.
    const QString shown = m_names.contains(m_selected) ? m_selected : QString();

    QStringList chips;
    // Without a state the favourites are empty, no names are read, and only the My list chip
    // appears.
    ItemList favourites = a ? a->favoriteItems() : ItemList();
    chips << lists::chipText(QStringLiteral("My list"), int(favourites.size()));
    ItemList titles = shown.isEmpty() ? favourites : ItemList();
    // One pass builds every chip and picks the shown list's titles. When shown is empty, titles
    // already holds the favourites.
    for (const QString &name : m_names) {
        const ItemList items = a->collectionItems(name);
        chips << lists::chipText(name, int(items.size()));
        if (name == shown) titles = items;
    }
    // Sorting comes after the pick, so it does not change the chips' counts.
    if (m_aToZ) titles = lists::aToZ(titles);

    // chipsChanged fires only when the texts differ.
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }
    m_shown = shown;
    setTitles(titles);
    // Also when the same list stays: its chip may have moved among the names.
    Q_EMIT shownChanged();
}

QVariantList MyListsModel::menuEntries(int index) const {
    QVariantList out;
    for (const lists::MenuEntry &e : lists::menuEntries(index, count(), m_aToZ, m_shown))
        out << QVariantMap{{QStringLiteral("id"), e.id}, {QStringLiteral("title"), e.title},
                           {QStringLiteral("icon"), e.icon}};
    return out;
}

bool MyListsModel::act(const QString &key, const QString &entry) {
    AppState *a = app();
    // The key is looked up again because the rows may have moved since the menu opened. A key that
    // is no longer shown gives false.
    const int index = indexOfKey(key);
    if (!a || index < 0) return false;
    bool offered = false;
    // Working the entries out again refuses moves in A-to-Z order or past either end, such as
    // "earlier" on row 0.
    for (const lists::MenuEntry &e : lists::menuEntries(index, count(), m_aToZ, m_shown))
        offered = offered || e.id == entry;
    if (!offered) return false;
    const MediaItemPtr item = itemAt(index);
    if (entry == u"remove") {
        // For My list, removal toggles the favourite off; otherwise the title is toggled out of
        // the shown list.
        if (m_shown.isEmpty())
            a->toggleFavorite(*item);
        else
            a->toggleInCollection(m_shown, *item);
        return true;
    }
    const bool top = entry == u"top";
    // "top" passes 0 with the top flag set, "earlier" passes -1 and "later" passes +1.
    const int by = top ? 0 : (entry == u"earlier" ? -1 : 1);
    if (m_shown.isEmpty())
        a->moveFavorite(key, by, top);
    else
        a->moveInCollection(m_shown, key, by, top);
    return true;
}

void MyListsModel::open(int index) {
    const MediaItemPtr item = itemAt(index);
    if (!item) return;
    ItemList::Vector live;
    // Only the live channels among the shown titles form the queue, and the same queue is passed
    // whatever the opened title's kind.
    for (const MediaItemPtr &t : titles())
        if (t->kind == MediaKind::live) live.push_back(t);
    ItemRouter::instance().openItem(*item, ItemList(std::move(live)));
}

QString MyListsModel::createList(const QString &name) {
    AppState *a = app();
    // A blank name, or no state, gives an empty string, the same as success.
    if (!a || name.trimmed().isEmpty()) return {};
    if (!a->createCollection(name)) return kv::tr(QStringLiteral("That name is taken."));
    // The trimmed form is selected. If the state keeps the name in some other form, rebuild finds
    // no such list and falls back to My list.
    select(name.trimmed());
    return {};
}

QString MyListsModel::renameList(const QString &name) {
    AppState *a = app();
    // With My list shown, a blank name or the same name, nothing changes and an empty string is
    // returned.
    if (!a || m_shown.isEmpty() || name.trimmed().isEmpty() || name == m_shown) return {};
    const QString old = m_shown;
    // The new name is selected first, so that the notice of the rename shows it at once.
    m_selected = name.trimmed();
    if (!a->renameCollection(old, name)) {
        // On failure the old name is selected again, and no rebuild runs here.
        m_selected = old;
        return kv::tr(QStringLiteral("That name is taken."));
    }
    // rebuild is called here as well, once the state already holds the new name.
    rebuild();
    return {};
}

void MyListsModel::deleteList() {
    AppState *a = app();
    if (!a || m_shown.isEmpty()) return;
    const QString name = m_shown;
    // The selection is cleared before the delete, so any rebuild the delete's notice triggers
    // already shows My list.
    m_selected.clear();
    a->deleteCollection(name);
    rebuild();
}

QString MyListsModel::deleteQuestion() const {
    // Unlike CollectionsModel::deleteQuestion, this text is built as written and is not
    // translated.
    return QStringLiteral("Delete \"") + m_shown + QStringLiteral("\"?");
}

} // namespace kv
