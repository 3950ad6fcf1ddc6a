/*
 * Chooses the image address a tile shows: setItem either builds it at once from the item's own
 * poster or starts a lookUp coroutine against the application state. A generation counter, bumped
 * on every new key, lets a late answer see that the tile has moved on.
 */
#include "poster_art.h"

#include "images/net_image_provider.h"
#include "state/app_state.h"
#include "state/qml_states.h"

#include <QPointer>

namespace kv {

PosterArt::PosterArt(QObject *parent) : QObject(parent) {}

AppState *PosterArt::state() const {
    // Once setAppState was called its value is used even when it is null, and a null state means
    // no look-up is started; otherwise the shared QML application state is used.
    return m_stateSet ? m_state : QmlStates::objects().app;
}

void PosterArt::setItem(const TileItem &item) {
    const QString key = item.key();
    const bool sameKey = item.valid() && key == m_key;
    m_item = item;
    Q_EMIT itemChanged();
    if (sameKey) return; // the same item again: the pending look-up or the shown picture stays
    m_key = key;
    ++m_generation;
    m_looking = false;
    m_source = QUrl();
    if (const MediaItemPtr &it = item.item()) {
        if (it->poster && !it->poster->trimmed().isEmpty()) {
            m_source = netImageSource(*it->poster, it->hdr.value_or(Headers()));
        } else if (it->kind != MediaKind::live && state()) {
            m_looking = true;
            ++m_lookups;
            lookUp(*it, m_generation);
        }
    }
    Q_EMIT sourceChanged();
}

QCoro::Task<> PosterArt::lookUp(MediaItem item, quint64 generation) {
    // The coroutine can outlive the object, so after the await the object is reached only through
    // this guarded pointer.
    QPointer<PosterArt> self(this);
    std::optional<QString> found;
    try {
        auto asking = state()->posterFor(std::move(item));
        found = co_await asking;
    } catch (...) {
        found.reset();
    }
    if (!self || self->m_generation != generation) co_return; // the tile shows another item now
    self->m_looking = false;
    if (found && !found->trimmed().isEmpty()) self->m_source = netImageSource(*found);
    Q_EMIT self->sourceChanged();
}

QUrl NetImages::source(const QString &address) const {
    return netImageSource(address);
}

} // namespace kv
