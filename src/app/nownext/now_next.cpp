/*
 * Keeps one live channel shown to the shared short-guide queue while this item is on screen, and
 * publishes the running and following programme for it. follow() binds to the current state's
 * queue and its signals. sync() works out from completion, visibility, window and liveness which
 * key should be shown, and pairs each show with one hide. refresh() picks the programmes from the
 * queue's entries at the clock's present. release() hides whatever is shown, on destruction and
 * before the state changes.
 */
#include "now_next.h"

#include "now_and_next.h"
#include "shared_short_guides.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "util/clock.h"

namespace kv {

NowNext::NowNext(QQuickItem *parent) : QQuickItem(parent) {
    follow();
}

NowNext::~NowNext() {
    release();
}

AppState *NowNext::app() const {
    // Until setState is called, the application's state from QmlStates is used. After that, the
    // set state is used even when it is null or destroyed.
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void NowNext::setState(AppState *app) {
    // The channel is hidden at the old queue before follow() replaces m_queue, so that queue gets
    // its matching hide.
    release();
    m_app = app;
    m_stateSet = true;
    follow();
}

void NowNext::follow() {
    // Old links are dropped first, so calling follow() again does not connect the same signals
    // twice.
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    AppState *a = app();
    m_queue = sharedShortGuides(a);
    if (m_queue) {
        m_links << connect(m_queue, &ShortGuideQueue::ready, this, [this](const QString &key) {
            if (key == m_shownKey) refresh();
        });
    }
    if (a) m_links << connect(a, &AppState::changed, this, &NowNext::refresh);
    sync();
}

void NowNext::setItem(const TileItem &item) {
    if (item == m_item) return;
    m_item = item;
    Q_EMIT itemChanged();
    sync();
}

void NowNext::componentComplete() {
    QQuickItem::componentComplete();
    sync();
}

void NowNext::itemChange(ItemChange change, const ItemChangeData &value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) sync();
}

void NowNext::sync() {
    const bool wanted = isComponentComplete() && m_queue && m_item.live() && isVisible() && window();
    // An unwanted item yields an empty key. Leaving the screen then differs from the shown key,
    // which hides the old channel.
    const QString key = wanted ? m_item.key() : QString();
    if (key != m_shownKey) {
        const QString before = m_shownKey;
        m_shownKey = key;
        if (!key.isEmpty()) m_queue->show(*m_item.item());
        if (!before.isEmpty() && m_queue) m_queue->hide(before);
        Q_EMIT onScreenChanged();
    }
    refresh();
}

void NowNext::release() {
    if (!m_shownKey.isEmpty()) {
        if (m_queue) m_queue->hide(m_shownKey);
        m_shownKey.clear();
        Q_EMIT onScreenChanged();
    }
}

void NowNext::refresh() {
    const QString key = m_item.live() ? m_item.key() : QString();
    const bool known = m_queue && !key.isEmpty() && m_queue->known(key);
    const QList<EpgEntry> entries = known ? m_queue->entries(key) : QList<EpgEntry>();
    const nownext::NowAndNext picked = nownext::nowAndNext(entries, clock().nowMs());
    // A live channel without an answer counts as pending, and so does one with no queue at all,
    // since known is then false.
    const bool pending = !key.isEmpty() && !known;
    const auto same = [](const std::optional<EpgEntry> &a, const std::optional<EpgEntry> &b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->title == b->title && a->start == b->start && a->stop == b->stop));
    };
    // guideChanged is emitted only when something differs. Entries are compared by title, start
    // and stop alone.
    if (pending == m_pending && same(picked.now, m_now) && same(picked.next, m_next) && picked.progress == m_progress)
        return;
    m_pending = pending;
    m_now = picked.now;
    m_next = picked.next;
    m_progress = picked.progress;
    Q_EMIT guideChanged();
}

} // namespace kv
