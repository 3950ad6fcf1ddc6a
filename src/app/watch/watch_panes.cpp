#include "watch_panes.h"

#include "state/settings_state.h"
#include "watch_session.h"

namespace kv {

void WatchChannelRows::set(const QList<Row> &rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int WatchChannelRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WatchChannelRows::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return r.key;
    case NumberRole:
        return r.number;
    case NameRole:
        return r.name;
    case LogoRole:
        return r.logo;
    case CategoryRole:
        return r.category;
    case CurrentRole:
        return r.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchChannelRows::roleNames() const {
    return {{KeyRole, "key"},           {NumberRole, "number"},     {NameRole, "name"},
            {LogoRole, "logo"},         {CategoryRole, "category"}, {CurrentRole, "current"}};
}

WatchPanes::WatchPanes(AppState *app, SettingsState *settings, WatchSession *session, QObject *parent)
    : QObject(parent), m_settings(settings), m_session(session), m_clock([] { return QDateTime::currentDateTime(); }) {
    if (app) m_app.set(app);
}

void WatchPanes::setClock(Clock clock) {
    m_clock = std::move(clock);
    rebuild();
}

void WatchPanes::toggleFavorite() {}
void WatchPanes::toggleWatched() {}
void WatchPanes::openTrailer() {}
void WatchPanes::chooseSeason(int) {}
void WatchPanes::playEpisode(const QString &) {}
void WatchPanes::playCopy(const QString &) {}
void WatchPanes::tuneTo(const QString &) {}
void WatchPanes::openRelated(const QString &) {}
void WatchPanes::rebuild() {
    Q_EMIT changed();
}

} // namespace kv
