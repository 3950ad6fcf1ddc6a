#include "search_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "library/search.h"
#include "page_stack.h"

#include <QSet>
#include <algorithm>

namespace kv {

SearchModel::SearchModel(QObject *parent)
    : QObject(parent), m_lines(std::make_unique<SearchLines>()), m_languageModel(std::make_unique<SearchLanguages>()) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        Q_EMIT labelsChanged();
        refresh();
        // The Filters button's label and the no-match text, in the new language.
        Q_EMIT choicesChanged();
    });
    m_app.follow(this, [this] { refresh(); });
}

SearchModel::~SearchModel() = default;

void SearchModel::setApp(AppState *app) {
    if (!m_app.set(app)) return;
    m_app.follow(this, [this] { refresh(); });
    Q_EMIT appChanged();
}

// ---------------------------------------------------------------------------------------------
// Choices

void SearchModel::setQuery(const QString &text) {
    if (text == m_query && m_category == 0) return;
    m_query = text;
    m_category = 0;
    choose();
}

void SearchModel::chooseKind(int index) {
    index = std::clamp(index, 0, 3);
    if (index == m_kind && m_category == 0) return;
    m_kind = index;
    m_category = 0;
    choose();
}

void SearchModel::chooseCategory(int index) {
    index = std::max(0, index);
    if (index == m_category) return;
    m_category = index;
    choose();
}

int SearchModel::categoryChip() const {
    return search::categoryChip(m_category, m_categoryNames.size());
}

void SearchModel::chooseRating(int index) {
    index = std::clamp(index, 0, 2);
    if (index == m_rating) return;
    m_rating = index;
    choose();
}

void SearchModel::chooseSort(int index) {
    index = std::clamp(index, 0, 2);
    if (index == m_sort) return;
    m_sort = index;
    choose();
}

void SearchModel::setFiltersShown(bool shown) {
    if (shown == m_filtersShown) return;
    m_filtersShown = shown;
    choose();
}

void SearchModel::toggleLanguage(const QString &code) {
    if (code.isEmpty()) return;
    if (!m_languages.removeOne(code)) {
        m_languages << code;
        m_languages.sort();
    }
    choose();
}

int SearchModel::filterCount() const {
    return search::filterCount(m_languages.size(), m_category, m_rating, m_sort);
}

QString SearchModel::filtersLabel() const {
    return search::filtersLabel(filterCount());
}

bool SearchModel::showResults() const {
    return search::showsResults(m_query);
}

QString SearchModel::noMatchText() const {
    return search::noMatchText(m_query, filterCount() > 0 || m_kind != 0);
}

const QUrl &SearchModel::discoverPage() {
    static const QUrl url(QStringLiteral("qrc:/qt/qml/Kestrovane/Discover/DiscoverScreen.qml"));
    return url;
}

bool SearchModel::canDiscover() const {
    return Pages::exists(discoverPage());
}

// ---------------------------------------------------------------------------------------------
// Actions

void SearchModel::submit(const QString &text) {
    if (AppState *a = app()) a->rememberSearch(text);
}

void SearchModel::voiceResult(const QString &text) {
    setQuery(text);
    if (AppState *a = app()) a->rememberSearch(text);
}

void SearchModel::clearRecents() {
    if (AppState *a = app()) a->clearSearches();
}

void SearchModel::open(const QString &kind, int position) {
    const MediaKind k = kindFromName(kind);
    // Copies: remembering the query notifies, and the sections may be worked out again.
    const ItemList section = m_lines->section(k);
    if (!hasResults() || position < 0 || position >= section.size()) return;
    const MediaItemPtr item = section.at(position);
    const QString query = m_query;
    if (AppState *a = app()) a->rememberSearch(query);
    ItemRouter::instance().openItem(*item, k == MediaKind::live ? section : ItemList());
}

// ---------------------------------------------------------------------------------------------
// Working it out

void SearchModel::refreshCategories() {
    AppState *a = app();
    const std::optional<MediaKind> kind = search::kindOf(m_kind);
    // The index is built only when a kind asks for its categories (or a search runs).
    m_categoryNames = a && kind ? a->searchIndex().categoryNames(*kind) : QStringList();
    const QStringList chips = m_categoryNames.isEmpty() ? QStringList() : search::categoryChips(m_categoryNames);
    if (chips == m_categoryChips) return;
    m_categoryChips = chips;
    Q_EMIT categoryChipsChanged();
}

void SearchModel::refreshLanguageChips() {
    AppState *a = app();
    QList<search::LanguageChip> chips;
    // Only the open panel shows them: a closed one costs no look at the languages.
    if (a && m_filtersShown) {
        const std::optional<MediaKind> kind = search::kindOf(m_kind);
        QList<QList<std::pair<const Language *, int>>> perKind;
        for (MediaKind k : {MediaKind::live, MediaKind::movie, MediaKind::series})
            if (!kind || *kind == k) perKind << a->languagesFor(kindName(k));
        chips = search::languageChips(perKind);
    }
    m_languageModel->show(chips, m_languages);
}

ItemList SearchModel::answer() {
    AppState *a = app();
    if (!a || !showResults()) return {};
    const std::optional<MediaKind> kind = search::kindOf(m_kind);
    const std::optional<QString> category = search::chosenCategory(m_categoryNames, m_category);
    MemoKey key{m_query,   m_kind,     category, m_rating, m_sort, a->favoritesRevision(), a->recentsRevision(),
                m_languages};
    // The memo is of the view shown (refresh drops it with its view).
    if (m_memo && m_memo->key == key) return m_memo->results;

    SearchFilters filters;
    if (kind) filters.kinds = {*kind};
    filters.category = category;
    filters.minRating = search::minRatingOf(m_rating);
    filters.languages = m_languages;
    filters.sort = m_sort == 1 ? SearchSort::az : m_sort == 2 ? SearchSort::rating : SearchSort::best;
    QSet<QString> started;
    for (const MediaItemPtr &r : a->recents())
        started.insert(r->key());
    ItemList results = a->searchIndex().search(m_query, a->favorites().set(), filters, started);
    ++m_searchRuns;
    m_memo = Memo{std::move(key), a->shown(), results};
    return results;
}

bool SearchModel::showAnswer(const ItemList &results, bool chosen) {
    if (results.sameAs(m_results) || results.vector() == m_results.vector()) {
        m_lines->renewMarks();
        return false;
    }
    m_results = results;
    // No answer (a short query, nothing matched) hides the lines but keeps them: the next answer
    // changes them in place instead of making every line and tile again.
    if (!results.isEmpty()) {
        ItemList::Vector sections[3];
        for (const MediaItemPtr &item : results)
            sections[size_t(item->kind)].push_back(item);
        m_lines->setSections(ItemList(std::move(sections[0])), ItemList(std::move(sections[1])),
                             ItemList(std::move(sections[2])));
        // Another answer to another question shows from its start.
        if (chosen) Q_EMIT restarted();
    }
    return true;
}

void SearchModel::refresh(bool chosen) {
    AppState *a = app();
    m_lines->setApp(a);
    // A new library (or state): the last answer belongs to the old one (and would keep its
    // items), and so do hidden lines.
    if (m_memo && (!a || m_memo->view.lock() != a->shown())) {
        m_memo.reset();
        if (!showResults()) m_lines->setSections({}, {}, {});
    }
    const QStringList recents = a ? a->searches() : QStringList();
    if (recents != m_recents) {
        m_recents = recents;
        Q_EMIT recentsChanged();
    }
    const int chip = categoryChip();
    refreshCategories();
    refreshLanguageChips();
    const int runs = m_searchRuns;
    if (showAnswer(answer(), chosen) || runs != m_searchRuns) Q_EMIT resultsChanged();
    // The chip shown depends on the categories the library has too.
    if (chosen || categoryChip() != chip) Q_EMIT choicesChanged();
}

} // namespace kv
