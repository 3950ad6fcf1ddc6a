/*
 * Builds the Anime tab's rows and chips from the AppState. refresh asks for each kind's anime
 * categories and items, keeps the kinds that have items, settles the current kind and category,
 * builds the chip labels and the filtered item list, then either renews the marks or replaces the
 * rows. The two choosers, a language change and any change of the followed state all end in
 * refresh, so chips and rows are recomputed together.
 */
#include "anime_model.h"

#include "l10n/l10n.h"
#include "shell/category_chips.h"
#include "state/app_state.h"

#include <algorithm>

namespace kv {

AnimeModel::AnimeModel(QObject *parent) : MarkedRowsModel(parent) {
    // A language change re-runs refresh so the kind chips, built with kv::tr, are translated
    // again.
    connect(&L10n::instance(), &L10n::languageChanged, this, &AnimeModel::refresh);
    m_app.follow(this, [this] { refresh(); });
}

void AnimeModel::setAppState(AppState *app) {
    m_app.set(app);
    m_app.follow(this, [this] { refresh(); });
}

int AnimeModel::categoryChip() const {
    return chips::chipOf(m_categories, m_counting);
}

void AnimeModel::chooseKind(int index) {
    // An out-of-range chip index is ignored.
    if (index < 0 || index >= m_kinds.size()) return;
    m_chosenKind = m_kinds.at(index);
    // Categories belong to one kind, so a new kind starts at "All".
    m_chosenCategory.reset();
    refresh();
}

void AnimeModel::chooseCategory(int index) {
    const std::optional<QString> next = chips::categoryAt(m_categories, index);
    // Choosing the chip already in effect skips the refresh.
    if (next == m_chosenCategory) return;
    m_chosenCategory = next;
    refresh();
}

void AnimeModel::open(int row) {
    chips::open(m_items, row);
}

QString AnimeModel::keyAt(int row) const {
    return chips::keyAt(m_items, row);
}

void AnimeModel::refresh() {
    AppState *a = app();
    // What each kind has, in the order of the tab.
    std::pair<CategoryList, ItemList> found[3];
    const MediaKind order[3] = {MediaKind::series, MediaKind::movie, MediaKind::live};
    QList<MediaKind> kinds;
    for (int i = 0; i < 3; ++i) {
        if (a) found[i] = a->animeFor(order[i]);
        // A kind is offered only when it has items; with no state every kind is empty and nothing
        // is offered.
        if (!found[i].second.isEmpty()) kinds << order[i];
    }
    m_kinds = kinds;

    ItemList shown;
    m_categories.clear();
    m_counting.reset();
    m_kindChips.clear();
    m_categoryChips.clear();
    if (!kinds.isEmpty()) {
        // A chosen kind the library no longer has falls back to the first one on offer without
        // forgetting the choice.
        m_current = m_chosenKind && kinds.contains(*m_chosenKind) ? *m_chosenKind : kinds.first();
        // The current kind's slot follows its place in order, e.g. a movie selects found[1].
        const auto &[categories, items] = found[std::find(order, order + 3, m_current) - order];
        m_categories = categories;
        // m_counting is set only when the chosen category still exists in this kind; otherwise the
        // list shows "All" while m_chosenCategory stays for later.
        if (m_chosenCategory)
            for (const Category &c : categories)
                if (c.id == *m_chosenCategory) m_counting = m_chosenCategory;
        if (kinds.size() >= 2)
            for (int i = 0; i < 3; ++i)
                if (!found[i].second.isEmpty())
                    m_kindChips << kv::tr(kindPlural(order[i])) + QStringLiteral("  ") +
                                       QString::number(found[i].second.size());
        if (categories.size() >= 2) m_categoryChips = chips::labels(categories);
        // The filter first, as the browse tabs do: its results are kept for the same whole list.
        shown = inCategory(a->filterVod(QStringLiteral("anime"), items), m_counting);
    }

    // The same titles in the same order keep the model (and the grid's place); only the marks renew.
    if (showing(shown)) {
        renewMarks();
    } else {
        replaceRows(shown);
        Q_EMIT replaced();
    }
    Q_EMIT listChanged();
}

} // namespace kv
