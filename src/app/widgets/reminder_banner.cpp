/*
 * Drives the reminder banner and the opening of a tapped notification's channel from the
 * application state. Every `changed` of the bound state runs `onStateChanged`, which restarts or
 * stops the hide timer, emits `bannerChanged` and queues at most one attempt at the pending
 * channel. That attempt, `tryPending`, clears the pending key once the channel opened or the
 * catalogue is loaded without it, and otherwise leaves it for the next change. Banner fields are
 * read from the state, so they are filled only while `showing`.
 */
#include "reminder_banner.h"

#include "guide/reminders.h"
#include "routing/item_router.h"
#include "state/app_state.h"
#include "state/qml_states.h"

namespace kv {

ReminderBanner::ReminderBanner(QObject *parent) : QObject(parent) {
    // Fires once per start and dismisses the banner through the state.
    m_hide.setSingleShot(true);
    m_hide.setInterval(kHideMs);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        if (m_state) m_state->dismissBanner();
    });
    setAppState(QmlStates::objects().app);
}

void ReminderBanner::setAppState(AppState *state) {
    // Only the link to the previous state is cut; the refresh that follows also covers a null
    // state, where nothing shows.
    if (m_link) disconnect(m_link);
    m_state = state;
    if (state) m_link = connect(state, &AppState::changed, this, &ReminderBanner::onStateChanged);
    onStateChanged();
}

bool ReminderBanner::showing() const {
    return m_state && m_state->hasBanner();
}

QString ReminderBanner::title() const {
    return showing() ? m_state->banner()->title : QString();
}

QString ReminderBanner::detail() const {
    if (!showing()) return {};
    const Reminder &r = *m_state->banner();
    return startsIn(r) + QStringLiteral("  ·  ") + r.channelName;
}

QString ReminderBanner::channelKey() const {
    return showing() ? m_state->banner()->channelKey : QString();
}

void ReminderBanner::onStateChanged() {
    // A tapped notification: tried once the current frame is done.
    if (m_state && m_state->pendingOpen() && !m_pendingQueued) {
        // The flag keeps several changes within one frame from queuing more than one attempt; the
        // key is copied so the attempt can tell whether it changed meanwhile.
        m_pendingQueued = true;
        const QString key = *m_state->pendingOpen();
        QMetaObject::invokeMethod(
            this, [this, key] { tryPending(key); }, Qt::QueuedConnection);
    }
    // The banner: another 60 seconds at every change while it shows.
    if (showing())
        m_hide.start();
    else
        m_hide.stop();
    Q_EMIT bannerChanged();
}

void ReminderBanner::tryPending(const QString &key) {
    m_pendingQueued = false;
    if (!m_state || m_state->pendingOpen() != key) return; // changed meanwhile
    const bool opened = openReminderChannel(key);
    const CatalogPtr &catalog = m_state->catalog();
    // A null catalogue, or one without live channels, counts as still loading.
    const bool loading = !catalog || catalog->live.isEmpty();
    if (!opened && loading) return;     // tried again after a later change
    // Reached when the channel opened or the loaded catalogue has no live channel with this key;
    // either way the pending key is dropped.
    m_state->setPendingOpen(QString()); // without notifying
}

bool ReminderBanner::openReminderChannel(const QString &key) {
    if (!m_state) return false;
    const CatalogPtr shown = m_state->shown();
    MediaItemPtr found;
    auto look = [&](const CatalogPtr &c) {
        // After a match the second catalogue is not searched; the first match by key wins.
        if (!c || found) return;
        for (qsizetype i = 0; i < c->live.size(); ++i)
            if (c->live.at(i)->key() == key) {
                found = c->live.at(i);
                return;
            }
    };
    look(shown);
    look(m_state->catalog());
    // A match that is not live opens nothing and counts as not found.
    if (!found || found->kind != MediaKind::live) return false;
    // The queue is the shown live channels even when the channel was found only in the whole
    // catalogue; without a shown library it is empty.
    ItemRouter::instance().openItem(*found, shown ? shown->live : ItemList());
    return true;
}

void ReminderBanner::watch() {
    // Read first: after `dismiss` the banner may no longer show, and `channelKey` would then be
    // empty.
    const QString key = channelKey();
    dismiss();
    if (!key.isEmpty()) openReminderChannel(key);
}

void ReminderBanner::dismiss() {
    if (m_state) m_state->dismissBanner();
}

} // namespace kv
