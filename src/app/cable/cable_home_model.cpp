/*
 * Drives the cable home. rebuild() turns the shown catalogue and the chosen category into channel
 * rows, picks the current channel from the stored index and fills the name, clock and neighbour
 * rows. It then hands the current channel to the shared short-guide queue through showCurrent().
 * readGuide() turns the queue's entries into the now and next lines, and runs again when the queue
 * reports the shown key ready. step(), pickChip() and pickNeighbour() only change m_stored or
 * m_category and then rebuild; release() must run before the queue pointer changes.
 */
#include "cable_home_model.h"

#include "cable_rules.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"


namespace kv {

CableHomeModel::CableHomeModel(QObject *parent) : ItemRowsModel(parent), m_neighbours(new CableNeighbours(this)) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        m_listMade = false; // the "ALL" chip in the new language
        rebuild();
    });
    follow();
}

CableHomeModel::~CableHomeModel() {
    release();
}

// After setStates() its pointers are used as given, null included; before that, the application's
// shared states are used.
AppState *CableHomeModel::app() const {
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *CableHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

// No settings object means 24-hour times.
bool CableHomeModel::use24h() const {
    const SettingsState *s = settings();
    return !s || s->use24h();
}

// release() runs first, while m_queue still points at the old state's queue. Clearing m_listMade
// makes the next rebuild remake the list and the chips for the new library.
void CableHomeModel::setStates(AppState *app, SettingsState *settings) {
    release();
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    m_listMade = false;
    follow();
}

void CableHomeModel::follow() {
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) {
        m_connections << connect(a, &AppState::changed, this, &CableHomeModel::rebuild);
        // Each application state has its own shared queue. Readiness for any key other than the
        // one currently shown is ignored.
        m_queue = sharedShortGuides(a);
        m_connections << connect(m_queue, &ShortGuideQueue::ready, this, [this](const QString &key) {
            if (key == m_shownKey) readGuide();
        });
    }
    // A settings change rebuilds fully, so the clock and the guide times pick up the 24-hour
    // setting.
    if (SettingsState *s = settings()) m_connections << connect(s, &SettingsState::changed, this, &CableHomeModel::rebuild);
    rebuild();
}

// The current channel leaves the queue (the model goes, or reads another state).
void CableHomeModel::release() {
    if (m_queue && !m_shownKey.isEmpty()) m_queue->hide(m_shownKey);
    m_shownKey.clear();
    m_queue = nullptr;
}

// Only the hint depends on the form, so emitting changed() is enough without a rebuild.
void CableHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT changed();
}

// Example: when the chosen id is at index 2 of the live categories, the chip is 3.
int CableHomeModel::chip() const {
    if (!m_category) return 0;
    const CategoryList &categories = m_catalog ? m_catalog->liveCategories : CategoryList();
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (categories.at(i).id == *m_category) return int(i) + 1;
    return -1;
}

MediaItemPtr CableHomeModel::currentItem() const {
    // m_current is never negative, so the size check alone keeps the index in range; an empty list
    // gives null.
    return m_current < m_items.size() ? m_items.at(m_current) : MediaItemPtr();
}

QString CableHomeModel::name() const {
    const MediaItemPtr item = currentItem();
    return item ? item->name.toUpper() : QString();
}

QString CableHomeModel::hint() const {
    return L10n::instance().tf(m_wide ? QStringLiteral("{name}  ·  press OK to watch")
                                      : QStringLiteral("{name}  ·  tap to watch"),
                               {m_categoryName});
}

QString CableHomeModel::label() const {
    const MediaItemPtr item = currentItem();
    // Example: a third channel named News reads "Channel 3 News, press to watch"; without a
    // channel the name part is empty.
    return QStringLiteral("Channel ") + QString::number(number()) + u' ' + (item ? item->name : QString()) +
           QStringLiteral(", press to watch");
}

QVariant CableNeighbours::data(const QModelIndex &index, int role) const {
    const Row *row = rowAt(m_rows, index);
    if (!row) return {};
    const Row &r = *row;
    switch (role) {
    case PositionRole:
        return r.index;
    case NumberRole:
        // Numbers count from 1, while positions count from 0.
        return r.index + 1;
    case NameRole:
    case Qt::DisplayRole:
        return r.name;
    case CurrentRole:
        return r.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> CableNeighbours::roleNames() const {
    return {{PositionRole, "position"}, {NumberRole, "number"}, {NameRole, "name"}, {CurrentRole, "current"}};
}

void CableHomeModel::rebuild() {
    AppState *a = app();
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    // The list is made again only for another library or category, not on every notification.
    if (!m_listMade || shown != m_catalog || m_category != m_listCategory) {
        const bool otherLibrary = shown != m_catalog || !m_listMade;
        m_catalog = shown;
        m_listCategory = m_category;
        m_listMade = true;
        const ItemList list = inCategory(shown->live, m_category);
        // Rows are replaced only when the model is not already showing that list.
        if (!showing(list)) replaceRows(list);
        // This reflects the whole library's live list, not the category filter.
        m_empty = shown->live.isEmpty();
        // Chips depend only on the library's categories, so a category change alone keeps them
        // unless none exist yet.
        if (otherLibrary || m_chips.isEmpty()) {
            QStringList chips{L10n::instance().t(QStringLiteral("ALL"))};
            for (const Category &c : shown->liveCategories)
                chips.append(c.name.toUpper());
            // chipsChanged fires only when the labels differ.
            if (chips != m_chips) {
                m_chips = chips;
                Q_EMIT chipsChanged();
            }
        }
    }
    // The start channel, once the list has channels (a home made while the library still loads
    // waits for it).
    if (!m_stored && count() > 0) m_stored = cable::startIndex(a ? a->recents() : ItemList(), m_items);
    // The stored index is clamped into the list, so a shorter list after a reload lands on its
    // last channel; an empty list gives 0.
    m_current = cable::currentIndex(m_stored, count());

    const MediaItemPtr item = currentItem();
    const QString name = cable::categoryOf(shown->liveCategories, item.get());
    // A channel without a known category, or no channel at all, shows the translated "Live".
    m_categoryName = name.isEmpty() ? L10n::instance().t(QStringLiteral("Live")) : name;
    m_clock = fmtTime(kv::clock().nowMs(), use24h());
    QList<CableNeighbours::Row> beside;
    // Example: current 0 of 10 gives rows 0, 1 and 2, with row 0 marked current.
    for (int i : cable::neighbours(m_current, count()))
        beside.append({i, m_items.at(i)->name, i == m_current});
    m_neighbours->setRows(beside);
    const QString key = item ? item->key() : QString();
    // currentChanged fires only when the channel key changes, while changed() fires on every
    // rebuild.
    const bool other = key != m_currentKey;
    m_currentKey = key;
    Q_EMIT changed();
    if (other) Q_EMIT currentChanged();
    showCurrent();
}

void CableHomeModel::showCurrent() {
    const MediaItemPtr item = currentItem();
    const QString key = item ? item->key() : QString();
    // Without a queue nothing is shown or hidden, and m_shownKey stays as it was. The new key is
    // stored before show(), so a ready signal emitted during show() passes follow()'s key check.
    // The previous channel is hidden only after the new one is shown.
    if (key != m_shownKey && m_queue) {
        const QString before = m_shownKey;
        m_shownKey = key;
        if (item) m_queue->show(*item);
        if (!before.isEmpty()) m_queue->hide(before);
    }
    readGuide();
}

void CableHomeModel::readGuide() {
    const MediaItemPtr item = currentItem();
    // Pending means the queue has no answer for this channel yet, so the NOW line stays empty
    // instead of saying there is no data.
    const bool pending = item && m_queue && !m_queue->known(item->key());
    const QList<EpgEntry> entries = item && m_queue ? m_queue->entries(item->key()) : QList<EpgEntry>();
    const qint64 now = kv::clock().nowMs();
    const bool h24 = use24h();
    const cable::NowNext nn = cable::nowNext(entries, now);
    const auto line = [h24](const EpgEntry &e) -> QString {
        // Example line: "Title  ·  20:00 to 21:00" in the 24-hour form.
        return e.title + QStringLiteral("  ·  ") + fmtTime(e.start, h24) + QStringLiteral(" to ") + fmtTime(e.stop, h24);
    };
    m_hasNow = nn.now.has_value();
    if (nn.now) {
        m_nowText = line(*nn.now);
        m_leftText = QString::number(cable::minutesLeft(*nn.now, now)) + QStringLiteral(" min left");
        m_progress = cable::elapsed(*nn.now, now);
    } else {
        m_nowText = pending ? QString() : L10n::instance().t(QStringLiteral("No guide data for this channel"));
        m_leftText.clear();
        m_progress = 0;
    }
    // A next programme is shown even when nothing runs now.
    m_nextText = nn.next ? line(*nn.next) : QString();
    Q_EMIT guideChanged();
}

void CableHomeModel::step(int delta) {
    // On an empty list nothing changes. At an end the clamped index equals the stored one and no
    // rebuild happens: stored 9, delta 1 and 10 channels stay at 9.
    if (count() == 0) return;
    const std::optional<int> next = cable::stepped(m_stored, delta, count());
    if (next == m_stored) return;
    m_stored = next;
    rebuild();
}

void CableHomeModel::swipe(double velocityY) {
    // Slow swipes give a step of 0 and are ignored.
    if (const int delta = cable::swipeStep(velocityY)) step(delta);
}

void CableHomeModel::pickChip(int chip) {
    std::optional<QString> category;
    const CategoryList &categories = m_catalog ? m_catalog->liveCategories : CategoryList();
    // Chip 0, a negative chip or one past the last category all mean all channels.
    if (chip > 0 && chip <= categories.size()) category = categories.at(chip - 1).id;
    m_category = category;
    // Storing 0 rather than nullopt skips the start-channel lookup, so the filtered list opens at
    // its first channel.
    m_stored = 0;
    rebuild();
}

void CableHomeModel::pickNeighbour(int index) {
    // Indices outside the list are ignored.
    if (index < 0 || index >= count()) return;
    if (index == m_current) {
        open();
        return;
    }
    m_stored = index;
    rebuild();
}

void CableHomeModel::open() {
    // The player's queue is the channel list as filtered by the chosen category.
    if (const MediaItemPtr item = currentItem()) ItemRouter::instance().openItem(*item, m_items);
}

QVariant CableHomeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    return itemData(m_items.at(index.row()), role);
}

QHash<int, QByteArray> CableHomeModel::roleNames() const {
    return itemRoles({});
}

} // namespace kv
