#pragma once
// The easy home's view-model: the greeting by the local hour, the last channel and the item to
// keep watching (from the recents), and what Watch TV does. Everything is worked out when the home
// is built (a change of the application state, or of the width), never on a timer.
//
// Watch TV: with no live channel in the shown library it leads to the Live tab; else it opens, with
// every live channel of the library as the zapping list, the channel whose key is that of the last
// channel watched, or the first live channel when none was watched or it is no longer shown.
#include "models/media.h"
#include "tiles/tile_item.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

// What Watch TV does.
struct WatchTvChoice {
    MediaItemPtr channel; // none: switch to the Live tab
    ItemList queue;
};

class EasyHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode on or a window of at least 800 logical pixels (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The greeting in English (translated when shown).
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed FINAL)
    // The first film or series of the recents (not valid when there is none).
    Q_PROPERTY(kv::TileItem keepWatching READ keepWatching NOTIFY changed FINAL)
    Q_PROPERTY(bool hasKeepWatching READ hasKeepWatching NOTIFY changed FINAL)

public:
    // The tab Watch TV leads to when there is no channel to open.
    static constexpr int liveTab = 1;

    explicit EasyHomeModel(QObject *parent = nullptr);
    ~EasyHomeModel() override;

    // The state it reads (by default the application's).
    void setState(AppState *app);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    QString greeting() const { return m_greeting; }
    TileItem keepWatching() const { return TileItem(m_keepWatching); }
    bool hasKeepWatching() const { return bool(m_keepWatching); }

    // Watch TV: opens the channel and gives -1, or gives the tab to switch to.
    Q_INVOKABLE int watchTv();
    // The keep-watching card: opens its item without a zapping list.
    Q_INVOKABLE void openKeepWatching();

    // The greeting at a local hour (0 to 23), in English.
    static QString greeting(int hour);
    // The first live channel of the recents, or none.
    static MediaItemPtr lastChannel(const ItemList &recents);
    // The first item of the recents that is not a live channel, or none.
    static MediaItemPtr keepWatchingItem(const ItemList &recents);
    static WatchTvChoice watchTvChoice(const Catalog &shown, const ItemList &recents);

Q_SIGNALS:
    void changed();

private:
    AppState *app() const;
    void follow();
    void rebuild();

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    QMetaObject::Connection m_connection;
    bool m_wide = true;
    QString m_greeting;
    MediaItemPtr m_keepWatching;
};

} // namespace kv
