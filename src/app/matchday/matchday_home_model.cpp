/*
 * Works out the matchday home screen's view state and hands it to QML. Free helpers in `matchday`
 * pick the present sports, filter events and shape row text. `MatchdayEvents` and
 * `MatchdayChannels` expose rows and channel lists as models. `MatchdayHomeModel` ties them
 * together: `rebuild` recomputes the event list from the app state only when its `Inputs` snapshot
 * changes, then `reshow` derives tabs, rows, the panel, the page and the message from that list.
 * State changes and the minute timer go through `rebuild`; the language, the 24-hour setting and
 * user picks go through `reshow` alone.
 */
#include "matchday_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/unhandled.h"

namespace kv {

namespace matchday {

// The outer loop walks `allSports()`, so the result follows the declared order, not the event
// order, and `break` adds each sport at most once. For example, if A is declared before B, events
// [B, A, B] give [A, B].
QList<Sport> presentSports(const QList<MatchEvent> &events) {
    QList<Sport> out;
    for (Sport s : allSports())
        for (const MatchEvent &e : events)
            if (e.sport == s) {
                out.append(s);
                break;
            }
    return out;
}

// The choice is kept in `m_selected` even while this returns none, so it takes effect again once
// its events come back.
std::optional<Sport> activeSport(std::optional<Sport> selected, const QList<Sport> &present) {
    if (selected && present.contains(*selected)) return selected;
    return std::nullopt;
}

QList<MatchEvent> ofSport(const QList<MatchEvent> &events, std::optional<Sport> sport) {
    if (!sport) return events;
    QList<MatchEvent> out;
    for (const MatchEvent &e : events)
        if (e.sport == *sport) out.append(e);
    return out;
}

// For example, row 7 with 3 rows gives 2. With no rows it gives 0, so callers must check for an
// empty list before indexing with the result.
int clampRow(int row, int count) {
    if (count <= 0) return 0;
    return std::clamp(row, 0, count - 1);
}

// With three channels this gives "<sport>  ·  <first name>  +2". A null first channel leaves its
// name out but still counts toward the "+N".
QString mutedLine(const MatchEvent &event) {
    QString line = sportLabel(event.sport) + QStringLiteral("  ·  ");
    if (!event.channels.isEmpty() && event.channels.first()) line += event.channels.first()->name;
    if (event.channels.size() >= 2) line += QStringLiteral("  +") + QString::number(event.channels.size() - 1);
    return line;
}

// With no category callback the result is empty. Null and non-live items are skipped, so every
// entry returned is a live, non-null item.
ItemList sportsChannels(const ItemList &live, const CategoryNameOf &categoryName) {
    ItemList::Vector out;
    if (!categoryName) return ItemList(std::move(out));
    QHash<QString, bool> sporty; // by category name: a library has far fewer categories than channels
    for (const MediaItemPtr &ch : live) {
        if (!ch || ch->kind != MediaKind::live) continue;
        const QString name = categoryName(*ch);
        auto it = sporty.constFind(name);
        // Each distinct category name is tested once and the answer is cached for the channels
        // that share it.
        if (it == sporty.constEnd()) it = sporty.insert(name, isSportCategory(name));
        if (*it) out.push_back(ch);
    }
    return ItemList(std::move(out));
}

} // namespace matchday

// --- MatchdayEvents ---

QVariant MatchdayEvents::data(const QModelIndex &index, int role) const {
    // An index outside the rows gives an empty QVariant for every role.
    const Row *row = rowAt(m_rows, index);
    if (!row) return {};
    const Row &r = *row;
    switch (role) {
    case TimeRole:
        return r.time;
    case LiveRole:
        return r.live;
    case TitleRole:
    case Qt::DisplayRole:
        return r.title;
    case LineRole:
        return r.line;
    case LabelRole:
        return QString(r.time + u' ' + r.title);
    case ChannelsRole:
        return r.channels;
    case CurrentRole:
        return r.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> MatchdayEvents::roleNames() const {
    return {{TimeRole, "time"},         {LiveRole, "live"},         {TitleRole, "title"},
            {LineRole, "line"},         {LabelRole, "label"},       {ChannelsRole, "channels"},
            {CurrentRole, "current"}};
}

// --- MatchdayChannels ---

void MatchdayChannels::setItems(const ItemList &items) {
    // If `showing` says these items are already displayed, the rows stay as they are.
    // `countChanged` fires only when the row count actually moves.
    if (showing(items)) return;
    const int before = count();
    replaceRows(items);
    if (count() != before) Q_EMIT countChanged();
}

QVariant MatchdayChannels::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    return itemData(m_items.at(index.row()), role);
}

QHash<int, QByteArray> MatchdayChannels::roleNames() const {
    return itemRoles({});
}

QStringList MatchdayChannels::names() const {
    QStringList out;
    // A null item gives an empty name, so the list stays aligned index for index with the rows.
    for (const MediaItemPtr &item : m_items)
        out.append(item ? item->name : QString());
    return out;
}

// --- MatchdayHomeModel ---

namespace {
ItemList listOf(const QList<MediaItemPtr> &items) {
    return ItemList(ItemList::Vector(items.begin(), items.end()));
}
} // namespace

// The four child models are parented to this object. The language hookup calls only `reshow`,
// since just the labels depend on it. `follow()` makes the first build.
MatchdayHomeModel::MatchdayHomeModel(QObject *parent)
    : QObject(parent), m_rows(new MatchdayEvents(this)), m_panel(new MatchdayChannels(this)),
      m_sheet(new MatchdayChannels(this)), m_sports(new MatchdayChannels(this)) {
    m_timer.setInterval(60'000);
    connect(&m_timer, &QTimer::timeout, this, &MatchdayHomeModel::tick);
    m_timer.start();
    connect(&L10n::instance(), &L10n::languageChanged, this, &MatchdayHomeModel::reshow);
    follow();
}

MatchdayHomeModel::~MatchdayHomeModel() {
    m_timer.stop();
}

AppState *MatchdayHomeModel::app() const {
    // Until `setStates` is called, each call reads the shared QML state. After that the stored
    // QPointer is used, which reads null once its object is gone.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *MatchdayHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

bool MatchdayHomeModel::readUse24h() const {
    const SettingsState *s = settings();
    // With no settings object, times are shown in 24-hour form.
    return !s || s->use24h();
}

void MatchdayHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    // Clearing the flag means the guide is asked for again only after the view calls
    // `requestGuide` for the new states.
    m_guideAsked = false;
    follow();
}

// The old connections are dropped first, so switching states never delivers a signal twice.
// Resetting `m_inputs` makes the next `rebuild` recompute even if the snapshot would compare
// equal.
void MatchdayHomeModel::follow() {
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &MatchdayHomeModel::stateChanged);
    // Of the settings only the 24-hour form matters.
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, [this] {
            // `m_use24h` is refreshed inside `reshow`, so only a real flip of the setting redraws.
            if (readUse24h() != m_use24h) reshow();
        });
    m_inputs.reset();
    rebuild();
}

void MatchdayHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT wideChanged();
}

void MatchdayHomeModel::setTv(bool tv) {
    if (tv == m_tv) return;
    m_tv = tv;
    Q_EMIT tvChanged();
}

void MatchdayHomeModel::stateChanged() {
    rebuild();
}

void MatchdayHomeModel::tick() {
    // Clearing the snapshot forces a full recompute even when the minute number matches the last
    // one.
    m_inputs.reset();
    rebuild();
}

void MatchdayHomeModel::rebuild() {
    AppState *a = app();
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    // The empty-catalog fallback keeps `shown->live` below valid when the state has nothing shown.
    if (!shown) shown = emptyCatalog();
    const QDateTime now = kv::clock().now();
    // The minute is milliseconds / 60000, so 125,000 ms gives minute 2. An empty `m_inputs` never
    // equals a snapshot.
    const Inputs inputs{shown.get(),
                        a && a->guideLoaded(),
                        a && a->guideLoading(),
                        a ? a->favoritesRevision() : 0,
                        a ? a->editVersion() : 0,
                        now.toMSecsSinceEpoch() / 60'000};
    if (m_inputs != inputs) {
        m_inputs = inputs;
        m_catalog = shown;
        m_now = now;
        // Only channels with guide data can carry an event: the others are left out before the
        // sport patterns are tried on their names (a large library has few channels in its guide).
        const bool guided = a && !a->guide().programmes.isEmpty();
        ItemList::Vector live;
        // `m_hasLive` counts any live channel, even one without guide data. This is what separates
        // the "channels" page from "none".
        m_hasLive = false;
        for (const MediaItemPtr &item : shown->live) {
            if (!item || item->kind != MediaKind::live) continue;
            m_hasLive = true;
            if (guided && !a->programmesFor(*item).isEmpty()) live.push_back(item);
        }
        if (a && !live.empty()) {
            m_all = buildMatchday([a](const MediaItem &item) { return a->liveCategoryName(item); },
                                  ItemList(std::move(live)), [a](const MediaItem &item) { return a->isFavorite(item); },
                                  now, [a](const MediaItem &item) { return a->programmesFor(item); },
                                  matchdayFrameEnd(now));
            // An event whose end is now is over (the events keep those whose stop is not before now).
            const qint64 nowMs = now.toMSecsSinceEpoch();
            // An event that stops exactly at now is dropped.
            m_all.removeIf([nowMs](const MatchEvent &e) { return e.stop <= nowMs; });
        } else {
            m_all.clear();
        }
    }
    reshow();
    // `askGuide` runs after `m_catalog` is updated, so it compares against the library just shown.
    askGuide();
}

void MatchdayHomeModel::reshow() {
    AppState *a = app();
    m_use24h = readUse24h();
    // The order matters: present sports feed the active sport, which feeds the shown events, which
    // bound the clamped row.
    m_present = matchday::presentSports(m_all);
    m_active = matchday::activeSport(m_selected, m_present);
    m_shown = matchday::ofSport(m_all, m_active);
    m_current = matchday::clampRow(m_selectedRow, int(m_shown.size()));

    QList<MatchdayEvents::Row> rows;
    rows.reserve(m_shown.size());
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const MatchEvent &e = m_shown.at(i);
        rows.append({matchTimeLabel(e, m_now, m_use24h), e.isLive(m_now), e.title, matchday::mutedLine(e),
                     int(e.channels.size()), i == m_current});
    }
    m_rows->setRows(rows);
    // The panel shows the selected event's channels, and nothing when no event is shown.
    m_panel->setItems(m_shown.isEmpty() ? ItemList() : listOf(m_shown.at(m_current).channels));

    QStringList tabs{L10n::instance().t(QStringLiteral("All sport"))};
    for (Sport s : std::as_const(m_present))
        tabs.append(sportLabel(s));
    // Tab 0 is "All sport", so the active sport's index is shifted by one. The second present
    // sport gives tab 2.
    m_activeTab = m_active ? int(m_present.indexOf(*m_active)) + 1 : 0;
    if (tabs != m_tabs) {
        m_tabs = tabs;
        Q_EMIT tabsChanged();
    }

    if (!m_hasLive) m_page = QStringLiteral("none");
    else if (m_all.isEmpty()) m_page = QStringLiteral("channels");
    else m_page = QStringLiteral("events");

    if (m_page == u"channels") {
        // The sports channels again only for another library or other channel edits.
        const int edits = a ? a->editVersion() : 0;
        // The sports channel list is recomputed only when the catalog pointer or the edit version
        // differs from the cached pair. Starting `m_sportsEdits` at -1 makes the first visit
        // compute it.
        if (m_sportsFrom != m_catalog.get() || m_sportsEdits != edits) {
            m_sportsFrom = m_catalog.get();
            m_sportsEdits = edits;
            m_sportsAll = a ? matchday::sportsChannels(m_catalog->live,
                                                       [a](const MediaItem &item) { return a->liveCategoryName(item); })
                            : ItemList();
        }
        const ItemList::Vector &all = m_sportsAll.vector();
        // Only the first `shownSportsChannels` entries are listed. The full `m_sportsAll` stays as
        // the queue when one is opened.
        const auto shownEnd = all.begin() + std::min<qsizetype>(qsizetype(all.size()), matchday::shownSportsChannels);
        m_sports->setItems(ItemList(ItemList::Vector(all.begin(), shownEnd)));
        const L10n &l10n = L10n::instance();
        if (a && a->guideLoading())
            m_message = l10n.t(QStringLiteral("Loading the TV guide..."));
        else if (a && a->hasGuideSource())
            m_message = l10n.t(QStringLiteral("No sport found in today's guide."));
        else
            m_message = l10n.t(QStringLiteral(
                "Matchday reads the TV guide, and this source has none. Add a guide in Settings to see the day's events."));
    } else {
        m_sports->setItems(ItemList());
        m_message.clear();
    }
    Q_EMIT changed();
}

QString MatchdayHomeModel::panelTitle() const {
    return m_shown.isEmpty() ? QString() : m_shown.at(m_current).title;
}

QString MatchdayHomeModel::panelSport() const {
    return m_shown.isEmpty() ? QString() : sportLabel(m_shown.at(m_current).sport);
}

void MatchdayHomeModel::pickTab(int tab) {
    // Valid tabs run from 0 to the number of present sports inclusive, because tab 0 is "All
    // sport". Picking a tab moves the selection back to the first row.
    if (tab < 0 || tab > m_present.size()) return;
    m_selected = tab == 0 ? std::nullopt : std::optional<Sport>(m_present.at(tab - 1));
    m_selectedRow = 0;
    reshow();
}

void MatchdayHomeModel::focusRow(int row) {
    // Outside TV mode, or on the row already selected, nothing is rebuilt.
    if (!m_tv || row < 0 || row >= m_shown.size() || row == m_current) return;
    m_selectedRow = row;
    reshow();
}

void MatchdayHomeModel::open(const QList<MediaItemPtr> &channels, int index) {
    // An index out of range, or a null channel, opens nothing. The whole channel list goes along
    // as the queue.
    if (index < 0 || index >= channels.size() || !channels.at(index)) return;
    ItemRouter::instance().openItem(*channels.at(index), listOf(channels));
}

bool MatchdayHomeModel::activateRow(int row) {
    if (row < 0 || row >= m_shown.size()) return false;
    const MatchEvent &e = m_shown.at(row);
    // An event with no channels reaches `open` with index 0 and opens nothing. Either way `false`
    // tells the view not to open the sheet.
    if (m_tv || e.channels.size() <= 1) {
        open(e.channels, 0);
        return false;
    }
    // The channels are copied so that `openSheetChannel` keeps serving this event even if the
    // shown events change while the sheet is open.
    m_sheetQueue = e.channels;
    m_sheetTitle = e.title;
    m_sheet->setItems(listOf(e.channels));
    Q_EMIT sheetChanged();
    return true;
}

void MatchdayHomeModel::openPanelChannel(int index) {
    if (m_shown.isEmpty()) return;
    open(m_shown.at(m_current).channels, index);
}

void MatchdayHomeModel::openSheetChannel(int index) {
    open(m_sheetQueue, index);
}

void MatchdayHomeModel::openSportsChannel(int index) {
    if (index < 0 || index >= m_sports->count()) return;
    // `m_sports` holds a prefix of `m_sportsAll` with no null entries, so an index within its
    // count is valid in `m_sportsAll` too.
    ItemRouter::instance().openItem(*m_sportsAll.at(index), m_sportsAll);
}

void MatchdayHomeModel::requestGuide() {
    // Repeat calls are ignored until `setStates` clears the flag.
    if (m_guideAsked) return;
    m_guideAsked = true;
    askGuide();
}

void MatchdayHomeModel::askGuide() {
    AppState *a = app();
    // Each catalog pointer is asked for at most once. Because `rebuild` calls this every time,
    // showing another library starts a new load.
    if (!m_guideAsked || !a || m_askedFor == m_catalog.get()) return;
    m_askedFor = m_catalog.get();
    startDetached(a->loadGuide(false));
}

} // namespace kv
