/*
 * Builds the daylight home screen from the application state and its shared short-guide queue.
 * `DaylightHomeModel::rebuild` runs on each state notification: it picks the featured item,
 * updates the favourite mark, hands the queue to the strip, and feeds the strip the first live
 * channels. `DaylightLiveStrip` tells the queue which cards are on screen and hides those that
 * leave. It turns each queue answer into row updates, and its card texts come from the two free
 * rules `daylight::running` and `daylight::progress`.
 */
#include "daylight_home_model.h"

#include "images/net_image_provider.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "shared_short_guides.h"
#include "state/app_state.h"
#include "util/clock.h"

#include <algorithm>

namespace kv {

// ---- rules ----

namespace daylight {

// Returns a copy of the first entry, in list order, for which isNow holds; an empty list gives
// none.
std::optional<EpgEntry> running(const QList<EpgEntry> &entries, qint64 nowMs) {
    for (const EpgEntry &e : entries)
        if (e.isNow(nowMs)) return e;
    return std::nullopt;
}

double progress(const EpgEntry &entry, qint64 nowMs) {
    // Integer division drops the milliseconds, so both values are whole seconds before the ratio
    // is taken.
    const qint64 elapsed = (nowMs - entry.start) / 1000;
    qint64 length = (entry.stop - entry.start) / 1000;
    // A programme with no length would divide by zero; 1 second stands in, so any elapsed time
    // clamps to 1.
    if (length == 0) length = 1;
    // For example, start 0, stop 3,600,000 and now 900,500 give 900 / 3600 = 0.25. A now before
    // the start gives a negative ratio that clamps to 0.
    return std::clamp(double(elapsed) / double(length), 0.0, 1.0);
}

} // namespace daylight

// ---- DaylightLiveStrip ----

DaylightLiveStrip::DaylightLiveStrip(QObject *parent) : ItemRowsModel(parent) {}

DaylightLiveStrip::~DaylightLiveStrip() {
    // Every key still shown is hidden on the queue before the strip goes, so none stays wanted.
    hideAll();
}

void DaylightLiveStrip::setChannels(const ItemList &channels) {
    // Nothing is reset or re-asked when showing() reports these channels as already shown.
    if (showing(channels)) return;
    const int before = count();
    replaceRows(channels);
    // The count property is notified only when the number of cards really changes.
    if (count() != before) Q_EMIT countChanged();
    // The on-screen range is kept, but its rows may now hold other channels, so the queue is told
    // anew.
    syncOnScreen();
}

void DaylightLiveStrip::setQueue(ShortGuideQueue *queue) {
    if (queue == m_queue) return;
    // The old queue gets its hides before the pointer changes; afterwards they could not reach it.
    hideAll();
    QObject::disconnect(m_readyLink);
    m_queue = queue;
    if (queue) m_readyLink = connect(queue, &ShortGuideQueue::ready, this, &DaylightLiveStrip::answered);
    // The same range is then shown to the new queue (nothing when it is null), and the texts are
    // read again from it.
    syncOnScreen();
    renew();
}

void DaylightLiveStrip::renew() {
    // Only the two guide-dependent roles are re-read; the tile, name and logo stay as they were.
    if (m_rows > 0) Q_EMIT dataChanged(index(0), index(m_rows - 1), {NowTitleRole, ProgressRole});
}

void DaylightLiveStrip::setCardsOnScreen(int first, int last) {
    if (first == m_first && last == m_last) return;
    m_first = first;
    m_last = last;
    syncOnScreen();
}

// Shows the cards of the range to the queue and hides those that left it; each key once.
void DaylightLiveStrip::syncOnScreen() {
    // Keyed by channel key, so a channel on several rows of the range is shown once. With no queue
    // the map stays empty and every shown key counts as gone.
    QHash<QString, MediaItemPtr> wanted;
    if (m_queue)
        for (int row = std::max(0, m_first); row <= m_last && row < count(); ++row) {
            const MediaItemPtr &item = m_items.at(row);
            wanted.insert(item->key(), item);
        }
    QList<QString> gone;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (!wanted.contains(it.key())) gone.append(it.key());
    const QHash<QString, MediaItemPtr> before = m_shown;
    m_shown = wanted;
    // New ones first, so that a channel that only moved is not dropped and asked again.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (!before.contains(it.key())) m_queue->show(*it.value());
    if (m_queue)
        for (const QString &key : std::as_const(gone))
            m_queue->hide(key);
}

void DaylightLiveStrip::hideAll() {
    if (m_queue)
        for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
            m_queue->hide(it.key());
    // Without a queue nothing can be told, but the record is still cleared.
    m_shown.clear();
}

void DaylightLiveStrip::answered(const QString &key) {
    // Answers for channels this strip did not ask for are ignored.
    if (!m_shown.contains(key)) return;
    // Every row with that key is updated, not just the first.
    for (int row = 0; row < m_rows && row < count(); ++row)
        if (m_items.at(row)->key() == key)
            Q_EMIT dataChanged(index(row), index(row), {NowTitleRole, ProgressRole});
}

QSet<QString> DaylightLiveStrip::shownToQueue() const {
    return QSet<QString>(m_shown.keyBegin(), m_shown.keyEnd());
}

void DaylightLiveStrip::open(int row) {
    // The strip's own channels become the queue of the opened item.
    if (row >= 0 && row < count()) ItemRouter::instance().openItem(*m_items.at(row), m_items);
}

QString DaylightLiveStrip::keyAt(int row) const {
    return row >= 0 && row < count() ? m_items.at(row)->key() : QString();
}

QString DaylightLiveStrip::nowTitle(int row) const {
    if (row < 0 || row >= count()) return {};
    const QString key = m_items.at(row)->key();
    const QList<EpgEntry> entries = m_queue ? m_queue->entries(key) : QList<EpgEntry>();
    const std::optional<EpgEntry> now = daylight::running(entries, kv::clock().nowMs());
    // "Live" (translated) covers no queue, no entries yet, a failed guide and a gap with nothing
    // running.
    return now ? now->title : L10n::instance().t(QStringLiteral("Live"));
}

double DaylightLiveStrip::progressAt(int row) const {
    // Without a queue or a valid row the bar stays empty.
    if (row < 0 || row >= count() || !m_queue) return 0;
    const qint64 nowMs = kv::clock().nowMs();
    const std::optional<EpgEntry> now = daylight::running(m_queue->entries(m_items.at(row)->key()), nowMs);
    return now ? daylight::progress(*now, nowMs) : 0.0;
}

QVariant DaylightLiveStrip::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MediaItemPtr &item = m_items.at(index.row());
    switch (role) {
    case LogoRole: {
        // A blank or whitespace-only poster gives an empty URL, which the card reads as no logo.
        const QString poster = item->poster.value_or(QString()).trimmed();
        return poster.isEmpty() ? QUrl() : netImageSource(poster, item->hdr.value_or(Headers()));
    }
    case NowTitleRole:
        return nowTitle(index.row());
    case ProgressRole:
        return progressAt(index.row());
    default:
        return itemData(item, role);
    }
}

QHash<int, QByteArray> DaylightLiveStrip::roleNames() const {
    return itemRoles({{LogoRole, "logo"}, {NowTitleRole, "nowTitle"}, {ProgressRole, "progress"}});
}

// ---- DaylightHomeModel ----

DaylightHomeModel::DaylightHomeModel(QObject *parent) : QObject(parent), m_live(new DaylightLiveStrip(this)) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        // The strip's "Live" fallback is translated too, so its cards are re-read as well.
        Q_EMIT featureChanged(); // the kind word in the new language
        m_live->renew();
    });
    // Until setAppState is called, the followed state is the default one.
    m_app.follow(this, [this] { rebuild(); });
}

DaylightHomeModel::~DaylightHomeModel() = default;

void DaylightHomeModel::setAppState(AppState *app) {
    // The same state again: the follow stays as it is.
    if (!m_app.set(app)) return;
    m_app.follow(this, [this] { rebuild(); });
}

void DaylightHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT wideChanged();
    // The plot property depends on `m_wide`, so the card's texts are told again.
    Q_EMIT featureChanged(); // the plot shows only when wide
}

QString DaylightHomeModel::eyebrow() const {
    if (!m_feature.item) return {};
    return m_feature.resume ? QStringLiteral("Pick up where you left off") : QStringLiteral("Featured");
}

QString DaylightHomeModel::info() const {
    return m_feature.item ? kindAndRating(*m_feature.item) : QString();
}

QString DaylightHomeModel::plot() const {
    return m_wide && m_feature.item ? m_feature.item->plot.value_or(QString()).trimmed() : QString();
}

QUrl DaylightHomeModel::poster() const {
    const MediaItemPtr &item = m_feature.item;
    if (!item || item->kind == MediaKind::live) return {};
    const QString address = item->poster.value_or(QString()).trimmed();
    return address.isEmpty() ? QUrl() : netImageSource(address, item->hdr.value_or(Headers()));
}

void DaylightHomeModel::play() {
    // Opened with an empty list, so the featured item plays alone.
    if (m_feature.item) ItemRouter::instance().openItem(*m_feature.item, {});
}

void DaylightHomeModel::toggleFavorite() {
    AppState *app = m_app.get();
    if (app && m_feature.item) app->toggleFavorite(*m_feature.item);
}

void DaylightHomeModel::rebuild() {
    AppState *app = m_app.get();
    CatalogPtr shown = app ? app->shown() : emptyCatalog();
    // A state that has no catalogue yet is treated like an empty library.
    if (!shown) shown = emptyCatalog();
    const FeaturedPick feature = resumeOrFeatured(app ? app->recents() : ItemList(), shown.get());
    // A new catalogue notifies even when the pick is the same, since the item's fields may have
    // been reloaded.
    if (feature.item != m_feature.item || feature.resume != m_feature.resume || shown != m_catalog) {
        m_feature = feature;
        Q_EMIT featureChanged();
    }
    m_catalog = shown;
    const bool favorite = app && m_feature.item && app->isFavorite(*m_feature.item);
    if (favorite != m_favorite) {
        m_favorite = favorite;
        Q_EMIT favoriteChanged();
    }
    // setQueue returns at once when the queue is unchanged, so calling it on every rebuild is
    // cheap.
    m_live->setQueue(sharedShortGuides(app));
    ItemList channels = shown->live;
    // For example, 35 live channels leave the first 20 on the strip; 12 stay 12.
    if (channels.size() > daylight::kStripChannels)
        channels = ItemList(ItemList::Vector(channels.begin(), channels.begin() + daylight::kStripChannels));
    m_live->setChannels(channels);
    // Also needed when the channels are the same, because the clock has moved on since the last
    // notification.
    m_live->renew();
}

} // namespace kv
