/*
 * Backs the collections page and one collection's page over the AppState reached through
 * FollowedApp. CollectionsModel rebuilds its row maps on each notice of the state, and
 * CollectionModel hands its collection's titles to TitleGridModel::setTitles. Create, rename,
 * remove and removeAt only forward the edit to AppState and do not call rebuild themselves; the
 * follow callback does that.
 */
#include "collections_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "list_rules.h"
#include "qml_states.h"
#include "state/app_state.h"

namespace kv {

CollectionsModel::CollectionsModel(QObject *parent) : QObject(parent) {
    // Following starts in the constructor, not only in setApp.
    m_app.follow(this, [this] { rebuild(); });
}

AppState *CollectionsModel::app() const {
    return m_app.get();
}

void CollectionsModel::setApp(AppState *app) {
    // When set gives false, the method returns without following again.
    if (!m_app.set(app)) return;
    m_app.follow(this, [this] { rebuild(); });
}

void CollectionsModel::rebuild() {
    m_rows.clear();
    if (AppState *a = app()) {
        // Each row pairs the number of titles collectionItems finds with the number of stored
        // keys, so 3 and 5 give "3 here · 5 saved".
        for (const auto &[name, keys] : a->collections())
            m_rows << QVariantMap{
                {QStringLiteral("name"), name},
                {QStringLiteral("subtitle"),
                 lists::savedSubtitle(int(a->collectionItems(name).size()), int(keys.size()))}};
    }
    // changed is emitted on every rebuild, even when the rows come out equal.
    Q_EMIT changed();
}

QString CollectionsModel::create(const QString &name) {
    AppState *a = app();
    // A blank or whitespace-only name, or no state, gives an empty string, the same as success.
    // The name is passed on untrimmed.
    if (!a || name.trimmed().isEmpty()) return {};
    return a->createCollection(name) ? QString() : kv::tr(QStringLiteral("That name is taken."));
}

QString CollectionsModel::rename(const QString &oldName, const QString &newName) {
    AppState *a = app();
    if (!a || newName.trimmed().isEmpty()) return {};
    // Any false result from renameCollection is reported as a taken name.
    return a->renameCollection(oldName, newName) ? QString() : kv::tr(QStringLiteral("That name is taken."));
}

void CollectionsModel::remove(const QString &name) {
    if (AppState *a = app()) a->deleteCollection(name);
}

QString CollectionsModel::deleteQuestion(const QString &name) const {
    return kv::trf(QStringLiteral("Delete \"{name}\"?"), {{QStringLiteral("name"), name}});
}

CollectionModel::CollectionModel(QObject *parent) : TitleGridModel(parent) {
    follow();
}

void CollectionModel::setName(const QString &name) {
    if (name == m_name) return;
    m_name = name;
    Q_EMIT nameChanged();
    rebuild();
}

void CollectionModel::rebuild() {
    AppState *a = app();
    // With no state or no name set, the grid is emptied.
    setTitles(a && !m_name.isEmpty() ? a->collectionItems(m_name) : ItemList());
}

void CollectionModel::open(int index) {
    // An empty ItemList means the title opens with no queue.
    if (const MediaItemPtr item = itemAt(index)) ItemRouter::instance().openItem(*item, ItemList());
}

QString CollectionModel::removeAt(int index) {
    AppState *a = app();
    const MediaItemPtr item = itemAt(index);
    if (!a || !item) return {};
    // The item came from this collection's grid, so the toggle takes it out. The message uses the
    // item held before the toggle.
    a->toggleInCollection(m_name, *item);
    return kv::trf(QStringLiteral("Removed \"{item}\" from {list}"),
                   {{QStringLiteral("item"), item->name}, {QStringLiteral("list"), m_name}});
}

} // namespace kv
