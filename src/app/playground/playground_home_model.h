#pragma once
// The Playground home's view-model: the home for children. It works out, at each rebuild, which
// body the home shows (the good-night card at bedtime, the notice when the source has no children's
// categories, else the tiles), the big tiles that have titles, the last children's title played
// ("Keep watching"), the picks (wide only), the greeting and the avatar's letter, and the bedtime
// pill.
//
// It rebuilds when the application state, the settings or the profiles notify and when the width
// changes. While a bedtime is set it also rebuilds when the clock says the pill's minutes, the lock
// or the morning change (a single-shot timer, at most a minute away), so that a home left on screen
// at 19:59 locks at 20:00 and opens again at 05:00. Without a bedtime it runs no timer.
//
// What depends only on the library (its kids items and their keys, the tiles other than Favorites,
// the picks) is worked out once per library, not at every rebuild.
#include "home/home_model.h"
#include "models/media.h"
#include "picks/playground.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class ProfilesState;
class SettingsState;

// The big tiles of the home, in tile order. Roles: `tile` (the PlayTile as a number, for the shelf
// page), `label` (shown as written), `icon`, `tileColor`, `darkInk`.
class PlaygroundTileList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { TileRole = Qt::UserRole + 1, LabelRole, IconRole, ColorRole, DarkInkRole };
    using QAbstractListModel::QAbstractListModel;

    const QList<PlayTile> &tiles() const { return m_tiles; }
    // Another list resets the model; the same one changes nothing.
    void setTiles(const QList<PlayTile> &tiles);
    int count() const { return int(m_tiles.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<PlayTile> m_tiles;
};

class PlaygroundHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode on or a view at least 800 logical pixels wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // "night" (the good-night card), "empty" (no children's categories) or "tiles".
    Q_PROPERTY(QString body READ body NOTIFY changed FINAL)
    Q_PROPERTY(kv::PlaygroundTileList *tiles READ tiles CONSTANT FINAL)
    Q_PROPERTY(kv::TileItem keepWatching READ keepWatching NOTIFY changed FINAL)
    Q_PROPERTY(bool hasKeepWatching READ hasKeepWatching NOTIFY changed FINAL)
    // The picks: wide only, else empty.
    Q_PROPERTY(kv::ShelfModel *picks READ picks CONSTANT FINAL)
    // "there" for the main profile (or without profiles), else the profile's name.
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    // "Hi " + name + "!" (not translated).
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed FINAL)
    // The name's first character upper-cased; empty for an empty name.
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY changed FINAL)
    // The bedtime pill: shown while a bedtime is set and not reached; its text (not translated).
    Q_PROPERTY(bool pillShown READ pillShown NOTIFY changed FINAL)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed FINAL)

public:
    explicit PlaygroundHomeModel(QObject *parent = nullptr);
    ~PlaygroundHomeModel() override;

    // The states it reads (by default the application's); a null ProfilesState means none.
    void setStates(AppState *app, SettingsState *settings, ProfilesState *profiles);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    QString body() const { return m_body; }
    PlaygroundTileList *tiles() const { return m_tiles; }
    TileItem keepWatching() const { return TileItem(m_keepWatching); }
    bool hasKeepWatching() const { return bool(m_keepWatching); }
    ShelfModel *picks() const { return m_picks; }
    QString name() const { return m_name; }
    QString greeting() const { return QStringLiteral("Hi ") + m_name + u'!'; }
    QString avatarLetter() const { return firstLetter(m_name); }
    bool pillShown() const { return !m_pill.isEmpty(); }
    QString pillText() const { return m_pill; }
    // When the next rebuild by the clock is due, in milliseconds from the last rebuild; -1 when
    // none is (no bedtime).
    qint64 nextRefreshMs() const { return m_nextRefresh; }

    // The keep-watching card: opens its item.
    Q_INVOKABLE void openKeepWatching();
    // A pick: opens it; its long press toggles it as a favourite.
    Q_INVOKABLE void openPick(int row);
    Q_INVOKABLE void togglePick(int row);

    // The name the home greets: "there" without profiles or for the main profile.
    static QString greetedName(const QString &profileId, const QString &profileName, bool hasProfiles);
    // A text's first character (a whole surrogate pair), upper-cased; empty for an empty text.
    static QString firstLetter(const QString &text);
    // The first recently played item that is a kids item (by key) and not a live channel.
    static MediaItemPtr keepWatchingItem(const ItemList &recents, const QSet<QString> &kidsKeys);
    // The first `count` kids items that are not live channels.
    static ItemList picksOf(const ItemList &kids, int count = 6);
    // The pill's text for the time left: bedtimeLabel when wide, else the whole minutes + " min".
    static QString pillTextFor(qint64 leftMs, bool wide);
    // How long until what the home shows by the clock may change (the pill's minutes, the lock, the
    // morning), at most a minute; -1 without a bedtime.
    static qint64 refreshDelay(const QDateTime &now, const QString &bedtime);

Q_SIGNALS:
    void changed();

private:
    AppState *app() const;
    SettingsState *settings() const;
    ProfilesState *profiles() const;
    void follow();
    void rebuild();
    // The parts that depend only on the library, again when it is another one.
    void readLibrary(const CatalogPtr &shown);

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QPointer<ProfilesState> m_profiles;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_refresh;

    bool m_wide = true;
    QString m_body = QStringLiteral("empty");
    PlaygroundTileList *m_tiles;
    ShelfModel *m_picks;
    MediaItemPtr m_keepWatching;
    QString m_name = QStringLiteral("there");
    QString m_pill;
    qint64 m_nextRefresh = -1;

    // Worked out once per library.
    CatalogPtr m_library;
    ItemList m_kids;
    QSet<QString> m_kidsKeys;
    QList<PlayTile> m_libraryTiles; // the tiles with titles, Favorites left out
    ItemList m_libraryPicks;
};

} // namespace kv
