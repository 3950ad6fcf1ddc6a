/*
 * Builds the rows of one browse tab. Each refresh reads the shown catalogue, or an empty one when
 * there is no state, and takes the current kind's items and categories. It passes the items
 * through the state's channel or film/series filter and then through the chosen category. It then
 * either renews only the marks or replaces the rows. A kind change clears the category first. Chip
 * choices, language changes and every change the followed state reports all end in refresh.
 */
#include "browse_model.h"

#include "category_chips.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "tiles/tile_item.h"

#include <algorithm>

namespace kv {

BrowseModel::BrowseModel(QObject *parent) : MarkedRowsModel(parent) {
    // Chip 0's label "All" is translated, so a language switch must rebuild the chip labels
    // through refresh.
    connect(&L10n::instance(), &L10n::languageChanged, this, &BrowseModel::refresh);
    // Follows the default state from construction on; setAppState follows again once another state
    // is given.
    follow();
}

AppState *BrowseModel::app() const {
    return m_app.get();
}

void BrowseModel::setAppState(AppState *app) {
    m_app.set(app);
    follow();
}

void BrowseModel::follow() {
    m_app.follow(this, [this] { refresh(); });
}

void BrowseModel::setKind(const QString &kind) {
    const MediaKind k = chips::tabKind(kind);
    if (k == m_kind) return;
    m_kind = k;
    // A category id of the old kind would not be among the new kind's categories, so the chip goes
    // back to "All" before the refresh.
    m_category.reset();
    Q_EMIT kindChanged();
    refresh();
}

QString BrowseModel::noun() const {
    return chips::filterNoun(m_kind);
}

int BrowseModel::chip() const {
    return chips::chipOf(m_categories, m_category);
}

void BrowseModel::chooseChip(int index) {
    const std::optional<QString> next = chips::categoryAt(m_categories, index);
    if (next == m_category) return;
    m_category = next;
    refresh();
}

void BrowseModel::open(int row) {
    chips::open(m_items, row);
}

QString BrowseModel::keyAt(int row) const {
    return chips::keyAt(m_items, row);
}

void BrowseModel::refresh() {
    AppState *a = app();
    // Without a state the chips shrink to "All" alone and the list becomes empty.
    const CatalogPtr catalog = a ? a->shown() : emptyCatalog();
    const ItemList &all = catalog->itemsOf(m_kind);
    m_categories = catalog->categoriesOf(m_kind);
    const QStringList labels = chips::labels(m_categories);
    if (labels != m_chips) {
        m_chips = labels;
        Q_EMIT chipsChanged();
    }
    // Taken from the unfiltered list, so a filter or category that hides everything still leaves
    // `nothing` false.
    m_nothing = all.isEmpty();

    ItemList filtered;
    // With no state or no items of the kind, `filtered` stays empty and no filter runs.
    if (a && !all.isEmpty())
        filtered = m_kind == MediaKind::live ? a->filterChannels(all) : a->filterVod(kindName(m_kind), all);
    filtered = inCategory(filtered, m_category);
    // The same items in the same order keep the model (and the grid's place); only the marks renew.
    if (showing(filtered)) {
        renewMarks();
    } else {
        replaceRows(filtered);
        Q_EMIT replaced();
    }
    Q_EMIT listChanged();
}

} // namespace kv
