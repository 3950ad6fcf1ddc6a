/*
 * Builds rows of media items for the spotlight screen, either from home facts or from the shown
 * catalog's items of one kind, and pushes the chosen row's items into a SpotlightGrid list model
 * for QML. A refresh is triggered by AppState changes through follow() and rebuilds rows only when
 * their inputs differ, then re-derives the preview and the resume item. The preview is the
 * selected item while it is still in the grid, otherwise the grid's first item. It carries the
 * resume position and favorite flag that feed the label getters. Each refresh runs setSections,
 * then showChosen, then updatePreview and updateResume.
 */
#include "spotlight_model.h"

#include "l10n/l10n.h"
#include "routing/item_router.h"
#include "state/app_state.h"

#include <QJSEngine>
#include <algorithm>

namespace kv {

// ---- SpotlightGrid ----

bool SpotlightGrid::show(const ItemList &items) {
    // If the grid already shows these items, rows stay and only marks are renewed, and false tells
    // the caller nothing was replaced.
    if (showing(items)) {
        renewMarks();
        return false;
    }
    const int before = count();
    replaceRows(items);
    // countChanged fires only when the row count really differs, e.g. 12 items replaced by 12
    // others emits nothing.
    if (count() != before) Q_EMIT countChanged();
    return true;
}

QVariant SpotlightGrid::data(const QModelIndex &index, int role) const {
    if (role == LiveRole) {
        // The live role is true only for a valid row whose item is of live kind.
        const MediaItemPtr item = index.isValid() ? itemAt(index.row()) : nullptr;
        return item && item->kind == MediaKind::live;
    }
    return MarkedRowsModel::data(index, role);
}

QHash<int, QByteArray> SpotlightGrid::roleNames() const {
    QHash<int, QByteArray> roles = MarkedRowsModel::roleNames();
    roles.insert(LiveRole, "live");
    return roles;
}

// ---- SpotlightModel ----

SpotlightModel::SpotlightModel(QObject *parent) : QObject(parent), m_grid(new SpotlightGrid(this)) {
    // C++ ownership keeps the QML engine from deleting the grid, which this model parents.
    QJSEngine::setObjectOwnership(m_grid, QJSEngine::CppOwnership);
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        // Clearing m_titles makes setSections see changed titles and emit sectionsChanged, so
        // retranslated section titles reach the view.
        QList<HomeRow> sections = m_sections;
        m_titles.clear();
        setSections(std::move(sections));
        updatePreview();
        // Preview and resume are re-emitted so their translated texts are read again.
        updateResume();
    });
    follow();
}

SpotlightModel::~SpotlightModel() = default;

void SpotlightModel::setSource(const QString &source) {
    // Any other value falls back to "home", e.g. "radio" becomes "home".
    const QString s =
        source == u"live" || source == u"movie" || source == u"series" ? source : QStringLiteral("home");
    if (s == m_source) return;
    m_source = s;
    // Dropping the cached facts, catalog and items forces refresh() down the rebuild path instead
    // of the unchanged one.
    m_facts.reset();
    m_shown.reset();
    m_all = ItemList();
    m_chosen = 0;
    m_selected.reset();
    Q_EMIT sourceChanged();
    Q_EMIT chosenChanged();
    refresh();
}

void SpotlightModel::setResume(bool on) {
    if (on == m_resume) return;
    m_resume = on;
    Q_EMIT arrangementChanged();
    Q_EMIT resumeChanged();
}

void SpotlightModel::setTv(bool on) {
    if (on == m_tv) return;
    m_tv = on;
    Q_EMIT arrangementChanged();
    Q_EMIT resumeChanged();
}

void SpotlightModel::setViewWidth(double width) {
    // Adding 1 to both sides lets qFuzzyCompare work near zero, where it cannot match 0 against a
    // tiny width. Signals fire only when wide() flips.
    if (qFuzzyCompare(width + 1, m_width + 1)) return;
    const bool wasWide = wide();
    m_width = width;
    if (wide() != wasWide) {
        Q_EMIT arrangementChanged();
        Q_EMIT resumeChanged();
    }
}

void SpotlightModel::setPosterSize(double size) {
    // Non-positive sizes are ignored.
    if (size <= 0 || qFuzzyCompare(size, m_posterSize)) return;
    m_posterSize = size;
    Q_EMIT arrangementChanged();
}

void SpotlightModel::setAppState(AppState *app) {
    // When set() reports the same app, caches stay and no new subscription is made.
    if (!m_app.set(app)) return;
    m_facts.reset();
    m_shown.reset();
    follow();
}

void SpotlightModel::follow() {
    m_app.follow(this, [this] { refresh(); });
}

MediaKind SpotlightModel::kind() const {
    if (m_source == u"movie") return MediaKind::movie;
    if (m_source == u"series") return MediaKind::series;
    // Both "home" and "live" map to the live kind.
    return MediaKind::live;
}

spotlight::TileSizes SpotlightModel::sizes() const {
    return spotlight::tileSizes(wide(), m_allLive, m_posterSize);
}

int SpotlightModel::allCount() const {
    // The first section counts as the "all" row.
    return m_sections.isEmpty() ? 0 : int(m_sections.first().items.size());
}

void SpotlightModel::refresh() {
    AppState *app = m_app.get();
    m_grid->setState(app);
    if (home()) {
        HomeFacts facts = app ? homeFacts(*app) : HomeFacts{emptyCatalog(), {}, {}, {}, {}};
        // Rows are rebuilt only when facts differ; otherwise show() with the grid's own items just
        // renews marks.
        if (!m_facts || !sameFacts(facts, *m_facts)) {
            QList<HomeRow> sections = spotlightSections(facts);
            m_facts = std::move(facts);
            setSections(std::move(sections));
        } else {
            m_grid->show(m_grid->items());
        }
    } else {
        const CatalogPtr shown = app ? app->shown() : emptyCatalog();
        const MediaKind k = kind();
        const ItemList &items = shown->itemsOf(k);
        ItemList all =
            k == MediaKind::live || !app || items.isEmpty() ? items : app->filterVod(m_source, items);
        // The catalog is compared by pointer, the items by sameItems.
        if (shown != m_shown || !sameItems(all, m_all)) {
            m_shown = shown;
            m_all = all;
            setSections(spotlight::browseSections(*shown, k, all));
        } else {
            m_grid->show(m_grid->items());
        }
    }
    updatePreview();
    updateResume();
}

void SpotlightModel::setSections(QList<HomeRow> sections) {
    QStringList titles;
    titles.reserve(sections.size());
    bool nothing = true;
    for (const HomeRow &s : sections) {
        // Fixed titles are translated; others are shown as given.
        titles.append(s.fixedTitle ? kv::tr(s.title) : s.title);
        if (!s.items.isEmpty()) nothing = false;
    }
    // sectionsChanged fires only when titles, overall emptiness or the first row's size differ.
    // The grid is still refreshed below through showChosen.
    const bool changed = titles != m_titles || nothing != m_nothing ||
                         (m_sections.isEmpty() ? 0 : m_sections.first().items.size()) !=
                             (sections.isEmpty() ? 0 : sections.first().items.size());
    m_sections = std::move(sections);
    m_titles = titles;
    m_nothing = nothing;
    if (changed) Q_EMIT sectionsChanged();
    // The chosen index is passed through spotlight::heldIndex against the new section count, and
    // chosenChanged fires only if that moves it.
    const int held = spotlight::heldIndex(m_chosen, int(m_sections.size()));
    if (held != m_chosen) {
        m_chosen = held;
        Q_EMIT chosenChanged();
    }
    showChosen();
}

void SpotlightModel::showChosen() {
    // A chosen index past the last section shows an empty grid.
    const ItemList items = m_chosen < m_sections.size() ? m_sections.at(m_chosen).items : ItemList();
    const bool live = spotlight::allLive(items);
    const bool liveChanged = live != m_allLive;
    m_allLive = live;
    m_grid->show(items);
    // Tile sizes depend on m_allLive (see sizes()), so a flip re-emits arrangement as well as
    // chosen.
    if (liveChanged) {
        Q_EMIT chosenChanged();
        Q_EMIT arrangementChanged();
    }
}

void SpotlightModel::choose(int index) {
    const int held = spotlight::heldIndex(index, int(m_sections.size()));
    // The selection is cleared on every call, but gridReplaced fires only when the chosen section
    // moves.
    m_selected.reset();
    if (held != m_chosen) {
        m_chosen = held;
        Q_EMIT chosenChanged();
        showChosen();
        Q_EMIT gridReplaced();
    }
    updatePreview();
}

void SpotlightModel::select(int row) {
    const MediaItemPtr item = m_grid->itemAt(row);
    // Invalid rows and reselecting the same item leave the preview untouched.
    if (!item || item == m_selected) return;
    m_selected = item;
    updatePreview(true);
}

void SpotlightModel::updatePreview(bool selectedShown) {
    const ItemList &items = m_grid->items();
    MediaItemPtr shown;
    // selectedShown skips the search when the caller knows the item is in the grid. With an empty
    // grid and no selection the preview is null.
    if (m_selected && (selectedShown || std::find(items.begin(), items.end(), m_selected) != items.end()))
        shown = m_selected;
    else if (!items.isEmpty())
        shown = items.at(0);
    AppState *app = m_app.get();
    const std::optional<std::chrono::milliseconds> position =
        shown && app ? app->resumeFor(*shown) : std::optional<std::chrono::milliseconds>();
    const bool favorite = shown && app && app->isFavorite(*shown);
    // (a language change renews the texts too)
    m_preview = shown;
    m_previewPosition = position;
    m_previewFavorite = favorite;
    Q_EMIT previewChanged();
}

void SpotlightModel::updateResume() {
    AppState *app = m_app.get();
    // On home the recents come from the cached facts, elsewhere from the app; the first recent is
    // the resume item.
    const ItemList recents = home() && m_facts ? m_facts->recents : (app ? app->recents() : ItemList());
    m_resumeItem = recents.isEmpty() ? nullptr : recents.at(0);
    m_resumePosition = m_resumeItem && app ? app->resumeFor(*m_resumeItem) : std::nullopt;
    Q_EMIT resumeChanged();
}

QString SpotlightModel::eyebrow() const {
    return m_preview ? spotlight::kindWord(m_preview->kind) : QString();
}

QStringList SpotlightModel::pills() const {
    return m_preview ? spotlight::pills(*m_preview, m_previewPosition) : QStringList();
}

QString SpotlightModel::plot() const {
    if (!m_preview) return {};
    const QString plot = m_preview->plot.value_or(QString()).trimmed();
    // A missing or blank plot yields a translated hint instead.
    return plot.isEmpty() ? kv::tr(QStringLiteral("Press OK to open details.")) : plot;
}

QString SpotlightModel::playLabel() const {
    const bool series = m_preview && m_preview->kind == MediaKind::series;
    return kv::tr(series ? QStringLiteral("Episodes") : QStringLiteral("Play"));
}

QString SpotlightModel::listLabel() const {
    return kv::tr(m_previewFavorite ? QStringLiteral("In My list") : QStringLiteral("My list"));
}

bool SpotlightModel::resumeBar() const {
    // The resume bar shows only with resume on, a narrow view and a resume item.
    return m_resume && !wide() && m_resumeItem;
}

QString SpotlightModel::resumeName() const {
    return m_resumeItem ? m_resumeItem->name : QString();
}

QString SpotlightModel::resumeLine() const {
    return m_resumeItem ? spotlight::resumeLine(m_resumePosition) : QString();
}

QString SpotlightModel::resumeLabel() const {
    return m_resumeItem ? QStringLiteral("Resume ") + m_resumeItem->name : QString();
}

void SpotlightModel::open(int row) {
    const MediaItemPtr item = m_grid->itemAt(row);
    if (!item) return;
    // When the chosen row is all live, the whole grid goes along with the opened item; otherwise
    // an empty list is passed.
    ItemRouter::instance().openItem(*item, m_allLive ? m_grid->items() : ItemList());
}

QString SpotlightModel::keyAt(int row) const {
    const MediaItemPtr item = m_grid->itemAt(row);
    return item ? item->key() : QString();
}

void SpotlightModel::openPreview() {
    if (m_preview) ItemRouter::instance().openItem(*m_preview);
}

void SpotlightModel::togglePreviewFavorite() {
    // Toggling needs both an app and a preview item; otherwise nothing happens.
    if (AppState *app = m_app.get(); app && m_preview) app->toggleFavorite(*m_preview);
}

void SpotlightModel::openResume() {
    if (m_resumeItem) ItemRouter::instance().openItem(*m_resumeItem);
}

} // namespace kv
