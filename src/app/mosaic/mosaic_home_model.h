#pragma once
// The mosaic home's view-model: four live channels at once as tiles, one of them (the sound tile)
// audible, and a tray of every live channel that puts a channel into the sound tile.
//
//   tiles:  four indexes into the shown live channels (top left, top right, bottom left, bottom
//           right), -1 for an empty tile. Chosen once, on the first build that finds channels: the
//           most recently played live channels that the shown list holds (by key, newest first),
//           then the first channels of the list, then empty tiles. Later libraries do not move
//           them: an index past the end of a shorter list shows as an empty tile.
//   sound:  the position of the audible tile (0 at the start); a tile that gains the focus takes it.
//   wide:   the 2 x 2 grid with the tray and the soft keys; narrow: the sound tile big, the others
//           small in a row under it, and only the big tile shows a live picture.
//   plays:  the tiles whose picture may run a stream now. An account lets only so many streams run
//           at once (AppState::maxConnectionsFor), so the sound tile is given a stream first, then
//           the other pictured tiles in position order while the account has streams left; the
//           others stay on their placeholder with their programme on now.
#include "models/media.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>

namespace kv {

class AppState;

namespace mosaic {
constexpr int kTiles = 4;
// The starting tiles: the newest live recents found in `live` (by key), then the first positions
// of `live`, then -1, four in all.
QList<int> startingTiles(const ItemList &live, const ItemList &recents);
// Which tiles may run a stream: the sound tile first, then the others in position order, each
// taking one of its account's streams while the account has one left. `channels` holds the
// channel of each tile (null for an empty or unpictured tile); `limit` tells an account's streams
// and `account` which account an item counts against.
QList<bool> streamingTiles(const QList<MediaItemPtr> &channels, int sound,
                           const std::function<int(const MediaItem &)> &limit,
                           const std::function<QString(const MediaItem &)> &account);
} // namespace mosaic

// The four tiles, one row per position: item (the channel, invalid when empty), hasChannel,
// number (the channel index + 1), slot (position + 1), sound, big, compact, picture (may show a
// live picture), plays (may run its stream now), label (the spoken label), logo (the channel's
// logo address, the still picture shown until a live picture runs).
class MosaicTileRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MosaicHomeModel")
public:
    enum Role { TileRole = Qt::UserRole + 1, HasChannelRole, NumberRole, SlotRole, SoundRole, BigRole,
                CompactRole, PictureRole, PlaysRole, LabelRole, LogoRole };
    struct Tile {
        MediaItemPtr channel;
        int number = 0;
        bool sound = false;
        bool big = false;
        bool compact = false;
        bool picture = false;
        bool plays = false;
        QString label;
        bool operator==(const Tile &) const = default;
    };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : mosaic::kTiles; }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const Tile &at(int position) const { return m_tiles.at(position); }
    // The rows that changed are told.
    void set(const std::array<Tile, mosaic::kTiles> &tiles);

private:
    std::array<Tile, mosaic::kTiles> m_tiles;
};

// The tray: every shown live channel, with the tile, key and name roles.
class MosaicTrayChannels : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MosaicHomeModel")
public:
    using ItemRowsModel::ItemRowsModel;
    void set(const ItemList &items) {
        if (!showing(items)) replaceRows(items);
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class MosaicHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY changed FINAL)
    Q_PROPERTY(bool hasLive READ hasLive NOTIFY changed FINAL)
    Q_PROPERTY(int sound READ sound NOTIFY changed FINAL)
    // The channel index in the sound tile (-1 when it is empty).
    Q_PROPERTY(int soundIndex READ soundIndex NOTIFY changed FINAL)
    // "TILE " and the sound tile's slot number.
    Q_PROPERTY(QString trayLabel READ trayLabel NOTIFY changed FINAL)
    Q_PROPERTY(kv::MosaicTileRows *tiles READ tiles CONSTANT FINAL)
    Q_PROPERTY(kv::MosaicTrayChannels *tray READ tray CONSTANT FINAL)

public:
    explicit MosaicHomeModel(QObject *parent = nullptr);
    ~MosaicHomeModel() override;

    // The state it reads (by default the application's).
    void setState(AppState *app);
    // How many streams an item's account allows (by default the state's answer, 1 without one).
    void setConnectionLimit(std::function<int(const MediaItem &)> limit);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    bool hasLive() const { return !m_live.isEmpty(); }
    int sound() const { return m_sound; }
    int soundIndex() const { return m_indexes.isEmpty() ? -1 : m_indexes.at(m_sound); }
    QString trayLabel() const { return QStringLiteral("TILE ") + QString::number(m_sound + 1); }
    MosaicTileRows *tiles() const { return m_tiles; }
    MosaicTrayChannels *tray() const { return m_tray; }
    // The channel indexes of the four tiles (empty before the first build with channels).
    QList<int> indexes() const { return m_indexes; }

    // A tile gained the focus, or a small tile was tapped: it becomes the sound tile.
    Q_INVOKABLE void focusTile(int position);
    // OK or a tap on a tile: opens its channel with the live channels as the queue; false when the
    // tile is empty (nothing happens).
    Q_INVOKABLE bool activate(int position);
    // A tray entry chosen: its channel goes into the sound tile.
    Q_INVOKABLE void put(int index);
    // The tray entry's text and spoken label.
    Q_INVOKABLE QString trayText(int index, const QString &name) const;
    Q_INVOKABLE QString trayLabelFor(const QString &name) const;

Q_SIGNALS:
    void changed();

private:
    AppState *app() const;
    void follow();
    void rebuild();
    void update();

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    std::function<int(const MediaItem &)> m_limit;
    QList<QMetaObject::Connection> m_links;
    bool m_wide = true;
    bool m_tv = false;
    ItemList m_live;
    QList<int> m_indexes;
    int m_sound = 0;
    MosaicTileRows *m_tiles;
    MosaicTrayChannels *m_tray;
};

} // namespace kv
