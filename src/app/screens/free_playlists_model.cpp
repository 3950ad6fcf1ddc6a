/*
 * Backs the free playlists picker. m_shown holds what the current tab lists and is rebuilt by
 * reshow on each tab change, and on each filter change while on the Countries tab. m_selection
 * holds the ticked lists across all tabs, matched by id. The country lists are fetched once, on
 * the first switch to that tab; until they arrive the tab shows nothing and ready is false. Adding
 * turns the selection into one m3u source and starts adding it without waiting.
 */
#include "free_playlists_model.h"
#include "util/unhandled.h"

namespace kv {

FreePlaylistsModel::FreePlaylistsModel(QObject *parent) : QAbstractListModel(parent) {
    // The first tab needs no fetch, so it is shown at once.
    m_shown = listsOfTab();
}

// The fixed lists of the last tab; the second is flagged large, so selecting it alone asks for
// confirmation.
QList<FreeList> FreePlaylistsModel::moreLists() {
    return {
        {QStringLiteral("freetv"), QStringLiteral("Free-TV"),
         QStringLiteral("Free-to-air channels curated by the Free-TV project, grouped by country "
                        "(github.com/Free-TV/IPTV)"),
         QStringLiteral("https://raw.githubusercontent.com/Free-TV/IPTV/master/playlist.m3u8"), false},
        {QStringLiteral("org-all-country"), QStringLiteral("Every iptv-org channel, by country"),
         QStringLiteral("The whole iptv-org directory in one list. Large: slow to load on a weak device"),
         FreeListSite::base + QStringLiteral("/index.country.m3u"), true},
    };
}

void FreePlaylistsModel::setApp(AppState *app) {
    if (m_app == app) return;
    m_app = app;
    Q_EMIT appChanged();
}

QStringList FreePlaylistsModel::tabs() const {
    return {QStringLiteral("Categories"), QStringLiteral("Countries"), QStringLiteral("Languages"),
            QStringLiteral("More")};
}

QList<FreeList> FreePlaylistsModel::listsOfTab() const {
    // setTab refuses anything outside 0 to 3, so default only sees tab 3.
    switch (m_tab) {
    case 0:
        return freeCategories();
    case 1: {
        // Empty until the countries have arrived.
        if (!m_countries) return {};
        // Trimmed and matched case-insensitively anywhere in the name: " Ger" keeps every country
        // whose lowercased name contains "ger".
        const QString f = m_filter.trimmed().toLower();
        if (f.isEmpty()) return *m_countries;
        QList<FreeList> out;
        for (const FreeList &l : *m_countries)
            if (l.name.toLower().contains(f)) out.append(l);
        return out;
    }
    case 2:
        return freeLanguages();
    default:
        return moreLists();
    }
}

void FreePlaylistsModel::reshow() {
    beginResetModel();
    m_shown = listsOfTab();
    endResetModel();
    // selectionChanged also carries the shown count, the select-all label and allShownSelected,
    // which all depend on m_shown.
    Q_EMIT selectionChanged();
}

void FreePlaylistsModel::setTab(int tab) {
    if (tab < 0 || tab > 3 || tab == m_tab) return;
    m_tab = tab;
    // The Countries tab always opens with an empty filter, as its field does.
    if (tab == 1 && !m_filter.isEmpty()) {
        m_filter.clear();
        Q_EMIT filterChanged();
    }
    // m_fetching keeps a second switch from starting another fetch while one runs.
    if (tab == 1 && !m_countries && !m_fetching) startDetached(fetchCountries());
    reshow();
    Q_EMIT tabChanged();
    // ready depends on the tab, so it is announced on every switch.
    Q_EMIT readyChanged();
}

void FreePlaylistsModel::setFilter(const QString &filter) {
    if (m_filter == filter) return;
    m_filter = filter;
    Q_EMIT filterChanged();
    if (m_tab == 1) reshow();
}

QCoro::Task<> FreePlaylistsModel::fetchCountries() {
    m_fetching = true;
    QCoro::Task<QList<FreeList>> loading = m_scope.guard(loadFreeCountries());
    QList<FreeList> lists = co_await loading;
    m_fetching = false;
    m_countries = std::move(lists);
    // The tab is redrawn only if the user is still on Countries; otherwise the lists wait for the
    // next switch.
    if (m_tab == 1) reshow();
    Q_EMIT readyChanged();
}

bool FreePlaylistsModel::isSelected(const QString &id) const {
    for (const FreeList &l : m_selection)
        if (l.id == id) return true;
    return false;
}

bool FreePlaylistsModel::allShownSelected() const {
    // An empty tab counts as not all selected.
    if (m_shown.isEmpty()) return false;
    for (const FreeList &l : m_shown)
        if (!isSelected(l.id)) return false;
    return true;
}

QString FreePlaylistsModel::selectAllLabel() const {
    return (allShownSelected() ? QStringLiteral("Clear all %1 shown") : QStringLiteral("Select all %1 shown"))
        .arg(m_shown.size());
}

QString FreePlaylistsModel::selectionText() const {
    return m_selection.isEmpty() ? QString() : QStringLiteral("%1 selected").arg(m_selection.size());
}

QString FreePlaylistsModel::addLabel() const {
    return m_selection.size() <= 1 ? QString() : QStringLiteral("Add %1 lists").arg(m_selection.size());
}

bool FreePlaylistsModel::needsConfirm() const {
    // Example: 13 small lists need confirmation; 12 do not, unless one of them is large.
    if (m_selection.size() > kQuietMax) return true;
    for (const FreeList &l : m_selection)
        if (l.large) return true;
    return false;
}

QString FreePlaylistsModel::confirmText() const {
    return QStringLiteral(
               "%1 lists will be downloaded and combined. On a phone or a TV stick that can take a "
               "minute or more, and the library will be big.")
        .arg(m_selection.size());
}

void FreePlaylistsModel::toggle(int row) {
    if (row < 0 || row >= m_shown.size()) return;
    // A copy, so the id stays readable while the selection changes.
    const FreeList l = m_shown[row];
    if (isSelected(l.id))
        m_selection.removeIf([&](const FreeList &s) { return s.id == l.id; });
    else
        m_selection.append(l);
    // Only the checked role of this one row changes.
    Q_EMIT dataChanged(index(row), index(row), {CheckedRole});
    Q_EMIT selectionChanged();
}

void FreePlaylistsModel::toggleAll() {
    if (m_shown.isEmpty()) return;
    if (allShownSelected()) {
        // Unticks only the shown lists; ticks made on other tabs stay.
        for (const FreeList &l : std::as_const(m_shown))
            m_selection.removeIf([&](const FreeList &s) { return s.id == l.id; });
    } else {
        for (const FreeList &l : std::as_const(m_shown))
            if (!isSelected(l.id)) m_selection.append(l);
    }
    Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), {CheckedRole});
    Q_EMIT selectionChanged();
}

void FreePlaylistsModel::clear() {
    if (m_selection.isEmpty()) return;
    m_selection.clear();
    // No row signal when the tab shows nothing, as the range would end at -1.
    if (!m_shown.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), {CheckedRole});
    Q_EMIT selectionChanged();
}

Source FreePlaylistsModel::source() const {
    Source s;
    s.name = freeSourceName(m_selection);
    s.type = SourceType::m3u;
    QStringList urls;
    for (const FreeList &l : m_selection)
        urls << l.url;
    // One address per line, in the order the lists were ticked.
    s.url = urls.join(QLatin1Char('\n'));
    return s;
}

QString FreePlaylistsModel::add() {
    if (m_selection.isEmpty()) return {};
    const Source s = source();
    // Without an application state nothing is added, but the name is still returned.
    if (m_app) startDetached(m_app->addSource(s));
    return s.name;
}

int FreePlaylistsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant FreePlaylistsModel::data(const QModelIndex &index, int role) const {
    // checkIndex also rejects rows past the end, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const FreeList &l = m_shown.at(index.row());
    switch (role) {
    case IdRole:
        return l.id;
    case Qt::DisplayRole:
    case NameRole:
        return l.name;
    case DescriptionRole:
        // The description role reads the list's title field.
        return l.title;
    case CheckedRole:
        return isSelected(l.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> FreePlaylistsModel::roleNames() const {
    return {
        {IdRole, "listId"}, {NameRole, "name"}, {DescriptionRole, "description"}, {CheckedRole, "checked"}};
}

} // namespace kv
