/*
 * Keeps the easy home's greeting and keep-watching item current by rebuilding both when the
 * followed application state changes or the width flag flips, and decides what Watch TV opens. The
 * state is the one given to setState, else the shared one from QmlStates. follow moves the single
 * connection to whichever applies and rebuilds at once.
 */
#include "easy_home_model.h"

#include "item_router.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "util/clock.h"

namespace kv {

EasyHomeModel::EasyHomeModel(QObject *parent) : QObject(parent) {
    follow();
}

EasyHomeModel::~EasyHomeModel() = default;

AppState *EasyHomeModel::app() const {
    // Once setState was called, its pointer is used even after it turns null, so the shared state
    // is no longer a fallback.
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void EasyHomeModel::setState(AppState *app) {
    m_app = app;
    m_stateSet = true;
    follow();
}

void EasyHomeModel::follow() {
    // Dropping the old connection first stops a replaced state from still triggering rebuilds.
    disconnect(m_connection);
    if (AppState *a = app()) m_connection = connect(a, &AppState::changed, this, &EasyHomeModel::rebuild);
    rebuild();
}

void EasyHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

void EasyHomeModel::rebuild() {
    AppState *a = app();
    m_greeting = greeting(clock().now().time().hour());
    m_keepWatching = a ? keepWatchingItem(a->recents()) : MediaItemPtr();
    Q_EMIT changed();
}

QString EasyHomeModel::greeting(int hour) {
    // Hours 0 to 4 give "Still up?", 5 to 11 morning, 18 to 23 evening; 12 to 17, for example 17,
    // fall through to afternoon.
    if (hour < 5) return QStringLiteral("Still up?");
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour >= 18) return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

MediaItemPtr EasyHomeModel::lastChannel(const ItemList &recents) {
    for (const MediaItemPtr &item : recents)
        if (item->kind == MediaKind::live) return item;
    return {};
}

MediaItemPtr EasyHomeModel::keepWatchingItem(const ItemList &recents) {
    for (const MediaItemPtr &item : recents)
        if (item->kind != MediaKind::live) return item;
    return {};
}

WatchTvChoice EasyHomeModel::watchTvChoice(const Catalog &shown, const ItemList &recents) {
    if (shown.live.isEmpty()) return {};
    MediaItemPtr pick = shown.live.at(0);
    // A last channel that is no longer in the shown live list leaves the first live channel
    // picked.
    if (const MediaItemPtr last = lastChannel(recents)) {
        const QString key = last->key();
        for (const MediaItemPtr &item : shown.live)
            if (item->key() == key) {
                pick = item;
                break;
            }
    }
    return {pick, shown.live};
}

int EasyHomeModel::watchTv() {
    AppState *a = app();
    if (!a) return liveTab;
    const WatchTvChoice choice = watchTvChoice(*a->shown(), a->recents());
    if (!choice.channel) return liveTab;
    ItemRouter::instance().openItem(*choice.channel, choice.queue);
    // -1 tells the view that no tab switch is needed.
    return -1;
}

void EasyHomeModel::openKeepWatching() {
    if (m_keepWatching) ItemRouter::instance().openItem(*m_keepWatching);
}

} // namespace kv
