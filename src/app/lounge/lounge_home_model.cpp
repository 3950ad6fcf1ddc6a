/*
 * Keeps a strip of live channels from the app state's shown catalogue, a current row and a guide
 * caption in step. follow() connects to the app state, the settings and the app's shared short
 * guide queue, then calls rebuild(). rebuild() remakes the rows only when the catalogue, category
 * or filter differs from the last build, or when the filter is a personal one, and then settles
 * the current row through setCurrent(). setCurrent() tells the views, shows the current channel to
 * the queue and works out the caption again. m_stored keeps the wanted row across rebuilds, and
 * release() hides the shown channel from the queue before the states change or the model goes.
 */
#include "lounge_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "shared_short_guides.h"
#include "shell/category_chips.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"

#include <algorithm>

namespace kv {

namespace {

// The place in `channels` of the first live channel of `recents`; 0 when none or not there.
int startIndex(const ItemList &recents, const ItemList &channels) {
    // Only live items count, and null entries are skipped.
    const auto recent = std::find_if(recents.begin(), recents.end(),
                                     [](const MediaItemPtr &i) { return i && i->kind == MediaKind::live; });
    if (recent == recents.end()) return 0;
    const QString key = (*recent)->key();
    for (qsizetype i = 0; i < channels.size(); ++i)
        if (channels.at(i) == *recent || channels.at(i)->key() == key) return int(i);
    return 0;
}

} // namespace

LoungeHomeModel::LoungeHomeModel(QObject *parent) : ItemRowsModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        m_listMade = false; // the "All" chip in the new language
        rebuild();
    });
    follow();
}

LoungeHomeModel::~LoungeHomeModel() {
    release();
}

AppState *LoungeHomeModel::app() const {
    // Until setStates is called, the application's states are looked up on each call; after it,
    // the given ones are used even once they have become null.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *LoungeHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

bool LoungeHomeModel::use24h() const {
    const SettingsState *s = settings();
    // Without settings the clock is 24-hour.
    return !s || s->use24h();
}

void LoungeHomeModel::setStates(AppState *app, SettingsState *settings) {
    // The channel shown to the old state's queue is hidden before that queue is dropped.
    release();
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    // Forces the next rebuild to remake the list from the new state.
    m_listMade = false;
    follow();
}

void LoungeHomeModel::follow() {
    // Old connections go first, so that calling follow again never connects twice.
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    if (AppState *a = app()) {
        m_links << connect(a, &AppState::changed, this, &LoungeHomeModel::rebuild);
        m_queue = sharedShortGuides(a);
        m_links << connect(m_queue, &ShortGuideQueue::ready, this, [this](const QString &key) {
            // Only an answer for the channel shown now refreshes the caption.
            if (key == m_shownKey) readCaption();
        });
    }
    if (SettingsState *s = settings()) m_links << connect(s, &SettingsState::changed, this, &LoungeHomeModel::readCaption);
    rebuild();
}

// The current channel leaves the queue (the model goes, or reads another state).
void LoungeHomeModel::release() {
    // Nothing is hidden when no channel was shown.
    if (m_queue && !m_shownKey.isEmpty()) m_queue->hide(m_shownKey);
    m_shownKey.clear();
    m_queue = nullptr;
}

void LoungeHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT changed();
}

int LoungeHomeModel::chip() const {
    return chips::chipOf(m_categories, m_category);
}

MediaItemPtr LoungeHomeModel::currentItem() const {
    return m_current >= 0 && m_current < m_items.size() ? m_items.at(m_current) : MediaItemPtr();
}

QString LoungeHomeModel::name() const {
    const MediaItemPtr item = currentItem();
    return item ? item->name : QString();
}

QString LoungeHomeModel::label() const {
    const MediaItemPtr item = currentItem();
    return item ? kv::tr(QStringLiteral("Watch")) + u' ' + item->name : kv::tr(QStringLiteral("No channel"));
}

void LoungeHomeModel::rebuild() {
    AppState *a = app();
    // Without an app, or with a null catalogue, the empty catalogue is used, so `shown` is never
    // null below.
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    const ChannelFilter filter = a ? a->channelFilter() : ChannelFilter();
    // A filter on favourites or on guide data may let other channels through after any change.
    const bool personal = filter.favoritesOnly || filter.guideOnly;
    // Catalogues are compared by pointer, so a new catalogue counts as another library even with
    // the same channels.
    const bool otherLibrary = !m_listMade || shown != m_catalog;
    if (otherLibrary || personal || m_category != m_listCategory || filter != m_listFilter) {
        m_catalog = shown;
        m_listCategory = m_category;
        m_listFilter = filter;
        m_listMade = true;
        // Chip labels are made again only when the categories differ or no chips exist yet;
        // chipsChanged fires only when the labels differ.
        if (shown->liveCategories != m_categories || m_chips.isEmpty()) {
            m_categories = shown->liveCategories;
            const QStringList labels = chips::labels(m_categories);
            if (labels != m_chips) {
                m_chips = labels;
                Q_EMIT chipsChanged();
            }
        }
        // A category that the library no longer has is given up for all of them.
        if (m_category && chips::chipOf(m_categories, m_category) == 0) {
            m_category.reset();
            m_listCategory.reset();
            m_stored = 0;
        }
        ItemList list = inCategory(shown->live, m_category);
        // The filter is skipped for an empty list.
        if (a && !list.isEmpty()) list = a->filterChannels(list);
        // When showing() reports these rows as already shown, the rows are kept and the strip is
        // not told to restart.
        if (!showing(list)) {
            replaceRows(list);
            Q_EMIT replaced();
        }
        // Reflects the whole library, not the filtered strip, so a filter that hides every channel
        // leaves this false.
        m_empty = shown->live.isEmpty();
    }
    // m_stored is empty only until the first build with rows; pickChip and a lost category store
    // 0, which is set, so the recents start happens once.
    if (!m_stored && count() > 0) m_stored = startIndex(a ? a->recents() : ItemList(), m_items);
    // Clamped without changing m_stored: stored 12 with 5 rows gives row 4, and an empty strip
    // gives 0.
    setCurrent(count() > 0 ? std::clamp(m_stored.value_or(0), 0, count() - 1) : 0);
    Q_EMIT changed();
}

void LoungeHomeModel::setCurrent(int row) {
    const int before = m_current;
    m_current = row;
    // Only the old and the new rows are refreshed, and only for CurrentRole.
    if (before != row) {
        for (int r : {before, row})
            if (r >= 0 && r < count()) Q_EMIT dataChanged(index(r), index(r), {CurrentRole});
    }
    const MediaItemPtr item = currentItem();
    const QString key = item ? item->key() : QString();
    // The same channel at another row emits nothing here.
    if (key != m_currentKey) {
        m_currentKey = key;
        Q_EMIT currentChanged();
    }
    // Runs even when the key is the same, so the caption is always read again.
    showCurrent();
}

void LoungeHomeModel::showCurrent() {
    const MediaItemPtr item = currentItem();
    const QString key = item ? item->key() : QString();
    // Without a queue nothing is shown and m_shownKey stays as it was.
    if (key != m_shownKey && m_queue) {
        const QString before = m_shownKey;
        m_shownKey = key;
        // The new channel is shown before the old one is hidden.
        if (item) m_queue->show(*item);
        if (!before.isEmpty()) m_queue->hide(before);
    }
    readCaption();
}

void LoungeHomeModel::readCaption() {
    const MediaItemPtr item = currentItem();
    QString caption = kv::tr(QStringLiteral("Press OK to watch"));
    if (item && m_queue) {
        const qint64 now = clock().nowMs();
        // The first entry that is on now wins; with no entries yet the default caption stays.
        for (const EpgEntry &e : m_queue->entries(item->key())) {
            if (e.isNow(now)) {
                caption = QStringLiteral("Now: ") + e.title + QStringLiteral("  ·  until ") + fmtTime(e.stop, use24h());
                break;
            }
        }
    }
    // captionChanged fires only when the text differs.
    if (caption == m_caption) return;
    m_caption = caption;
    Q_EMIT captionChanged();
}

void LoungeHomeModel::pickChip(int chip) {
    m_category = chips::categoryAt(m_categories, chip);
    // Back to the first channel of the new list.
    m_stored = 0;
    rebuild();
}

void LoungeHomeModel::activate(int row) {
    if (!hasRow(row)) return;
    // A second activation of the current row opens it.
    if (row == m_current) {
        open();
        return;
    }
    m_stored = row;
    setCurrent(row);
    Q_EMIT changed();
}

void LoungeHomeModel::focusRow(int row) {
    // Unlike activate, focusing the current row does nothing.
    if (!hasRow(row) || row == m_current) return;
    m_stored = row;
    setCurrent(row);
    Q_EMIT changed();
}

void LoungeHomeModel::open() {
    // The whole strip goes along as the channel queue.
    if (const MediaItemPtr item = currentItem()) ItemRouter::instance().openItem(*item, m_items);
}

QString LoungeHomeModel::keyAt(int row) const {
    return chips::keyAt(m_items, row);
}

QVariant LoungeHomeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    switch (role) {
    case NumberRole:
        // Numbers count from 1.
        return index.row() + 1;
    case CurrentRole:
        return index.row() == m_current;
    case LogoRole:
        // An item without a poster gives an empty logo.
        return item->poster ? QString(*item->poster) : QString();
    default:
        return itemData(item, role);
    }
}

QHash<int, QByteArray> LoungeHomeModel::roleNames() const {
    // The three extra roles are added to the base item roles.
    return itemRoles({{NumberRole, "number"}, {CurrentRole, "current"}, {LogoRole, "logo"}});
}

} // namespace kv
