/*
 * Drives the index home screen: a list of entry rows, each with a label, an optional count and an
 * optional tab, derived from the app state's catalog and recents, plus two small item models for
 * the wide panel and the narrow inline list. rebuild recomputes everything from the current
 * AppState and SettingsState. It runs on their changed signals, on a language change, and after a
 * focus, activation or layout change. QmlStates supplies the states until setStates pins them, and
 * follow rewires the connections each time the source changes.
 */
#include "index_home_model.h"

#include "images/net_image_provider.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"

namespace kv {

namespace {

// The first three items of a list.
ItemList firstThree(const ItemList &items) {
    if (items.size() <= 3) return items;
    return ItemList(ItemList::Vector(items.begin(), items.begin() + 3));
}

} // namespace

// --- IndexItemsModel ---

void IndexItemsModel::show(const ItemList &items, AppState *app) {
    // One sub line per item, built from the item and, when there is an app state, its resume
    // point.
    QStringList subs;
    for (const MediaItemPtr &i : items)
        subs << indexhome::sub(*i, app ? app->resumeFor(*i) : std::nullopt);
    const bool same = showing(items);
    const bool otherSubs = subs != m_subs;
    m_subs = subs;
    // With the same items only the sub lines can differ, so in that case SubRole is signalled over
    // all rows instead of the rows being replaced.
    if (!same) {
        const int before = count();
        replaceRows(items);
        // countChanged is emitted only when the replacement changed the number of rows.
        if (count() != before) Q_EMIT countChanged();
    } else if (otherSubs && count() > 0) {
        Q_EMIT dataChanged(index(0), index(count() - 1), {SubRole});
    }
}

QVariant IndexItemsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    // value gives an empty string for a row past the end of m_subs.
    if (role == SubRole) return m_subs.value(index.row());
    return itemData(m_items.at(index.row()), role);
}

QHash<int, QByteArray> IndexItemsModel::roleNames() const {
    return itemRoles({{SubRole, "sub"}});
}

// --- IndexHomeModel ---

IndexHomeModel::IndexHomeModel(QObject *parent)
    : QAbstractListModel(parent), m_panelItems(new IndexItemsModel(this)), m_inlineItems(new IndexItemsModel(this)) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &IndexHomeModel::rebuild);
    follow();
}

AppState *IndexHomeModel::app() const {
    // Until setStates is called the global QmlStates objects are used; after it, the set ones are
    // used even when null.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *IndexHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

void IndexHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    follow();
}

void IndexHomeModel::follow() {
    // Old connections go first, so that switching states never leaves a second rebuild connected.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &IndexHomeModel::rebuild);
    // The Anime and companion words come and go with their settings too.
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, &IndexHomeModel::rebuild);
    // The new states take effect at once.
    rebuild();
}

void IndexHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

void IndexHomeModel::setWindowWidth(double width) {
    // Adding 1 keeps qFuzzyCompare usable near zero, where it cannot compare against 0. A width
    // change only emits changed, with no rebuild.
    if (qFuzzyCompare(width + 1, m_windowWidth + 1)) return;
    m_windowWidth = width;
    Q_EMIT changed();
}

double IndexHomeModel::wordSize() const {
    return indexhome::wordSize(m_wide, m_windowWidth);
}

QString IndexHomeModel::label(int i) const {
    return i >= 0 && i < m_rows.size() ? m_rows.at(i).label : QString();
}

QString IndexHomeModel::resumeLabel() const {
    return m_resume ? QStringLiteral("Resume ") + m_resume->name : QString();
}

void IndexHomeModel::rebuild() {
    AppState *a = app();
    // A missing app state and a null catalog both fall back to the empty catalog, so shown is
    // never null below.
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    const ItemList recents = a ? a->recents() : ItemList();

    indexhome::Facts facts;
    facts.live = int(shown->live.size());
    facts.recents = int(recents.size());
    facts.movies = int(shown->movies.size());
    facts.series = int(shown->series.size());
    facts.animeVisible = a && a->animeVisible();
    // The Anime count is asked for only when Anime is visible.
    facts.animeCount = facts.animeVisible ? a->animeCount() : 0;
    facts.pellixVisible = a && a->pellixVisible();
    const QList<indexhome::Entry> rows = indexhome::entries(facts);

    const int before = m_selection;
    m_selection = indexhome::selection(m_stored, !recents.isEmpty(), int(rows.size()));
    // With no recents the inline list cannot stay open.
    if (recents.isEmpty()) m_inlineOpen = false;

    // Other words (Anime or the companion came or went) make the list again; the same words with
    // other counts or another selection change in place, so that the rows (and the focus) stay.
    bool sameWords = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameWords && i < rows.size(); ++i)
        sameWords = rows.at(i).label == m_rows.at(i).label;
    if (!sameWords) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows != m_rows || before != m_selection) {
        m_rows = rows;
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

    // label gives an empty string for an out-of-range selection, and the heading, empty text and
    // icon are then derived from that string.
    const QString selected = label(m_selection);
    m_heading = indexhome::heading(selected, facts.recents);
    m_emptyText = L10n::instance().t(indexhome::emptyText(selected));
    m_icon = indexhome::icon(selected);
    ItemList panel;
    switch (indexhome::panelSource(selected)) {
    case indexhome::PanelSource::live:
        panel = firstThree(shown->live);
        break;
    case indexhome::PanelSource::recents:
        panel = firstThree(recents);
        break;
    case indexhome::PanelSource::movies:
        panel = firstThree(shown->movies);
        break;
    case indexhome::PanelSource::series:
        panel = firstThree(shown->series);
        break;
    case indexhome::PanelSource::none:
        break;
    }
    // The panel's items are listed only in the wide form, the inline ones only in the narrow one.
    m_panelItems->show(m_wide ? panel : ItemList(), a);
    // The poster comes from the panel's first item, in the wide form only, skipping live items and
    // items without a poster address; the item's own headers go into the image id.
    const MediaItemPtr first = panel.isEmpty() ? MediaItemPtr() : panel.at(0);
    m_poster = m_wide && first && first->kind != MediaKind::live && first->poster && !first->poster->isEmpty()
                   ? netImageSource(*first->poster, first->hdr.value_or(Headers()))
                   : QUrl();
    // The first three recents are listed inline only when narrow and opened by activate.
    m_inlineItems->show(!m_wide && m_inlineOpen ? firstThree(recents) : ItemList(), a);
    // In the narrow form the most recent item is the one offered for resume.
    m_resume = !m_wide && !recents.isEmpty() ? recents.at(0) : MediaItemPtr();
    Q_EMIT changed();
}

void IndexHomeModel::focusEntry(int i) {
    // Out-of-range rows and the row already stored do nothing, so repeated focus events cause no
    // rebuild.
    if (i < 0 || i >= m_rows.size() || m_stored == i) return;
    m_stored = i;
    rebuild();
}

int IndexHomeModel::activate(int i) {
    if (i < 0 || i >= m_rows.size()) return -1;
    // A row with a tab only returns it, for the caller to switch to; the model does not change.
    if (const std::optional<int> tab = m_rows.at(i).tab) return *tab;
    AppState *a = app();
    // A row without a tab opens the most recent item when wide; when narrow it stores the row and
    // toggles the inline list.
    if (m_wide) {
        if (a && !a->recents().isEmpty()) ItemRouter::instance().openItem(*a->recents().at(0));
        return -1;
    }
    m_stored = i;
    m_inlineOpen = !m_inlineOpen;
    rebuild();
    return -1;
}

void IndexHomeModel::openInline(int row) {
    const ItemList &items = m_inlineItems->items();
    // row indexes the inline model's items and is checked against them.
    if (row >= 0 && row < items.size()) ItemRouter::instance().openItem(*items.at(row));
}

void IndexHomeModel::resume() {
    if (m_resume) ItemRouter::instance().openItem(*m_resume);
}

int IndexHomeModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant IndexHomeModel::data(const QModelIndex &index, int role) const {
    // Negative rows are already ruled out by isValid.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const indexhome::Entry &e = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return e.label;
    case WordRole:
    case Qt::DisplayRole:
        return e.label.toUpper();
    case CountRole:
        // A row without a count gives -1. countText is empty both for no count and for 0: 0 shows
        // nothing, 12 shows "12".
        return e.count.value_or(-1);
    case CountTextRole:
        return e.count && *e.count > 0 ? QString::number(*e.count) : QString();
    case TabRole:
        return e.tab.value_or(-1);
    case SelectedRole:
        return index.row() == m_selection;
    default:
        return {};
    }
}

QHash<int, QByteArray> IndexHomeModel::roleNames() const {
    return {{LabelRole, "label"}, {WordRole, "word"},       {CountRole, "count"},
            {CountTextRole, "countText"}, {TabRole, "tab"}, {SelectedRole, "selected"}};
}

} // namespace kv
