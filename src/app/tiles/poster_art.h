#pragma once
// The picture part of a tile: which image address it shows, how it is fitted and at what width it
// is decoded. An item with its own poster shows it (with the item's request headers); a live
// channel without one shows its kind icon; a film or series without one asks the application
// state's poster look-up once per item key, and an answer that arrives after the tile was given
// another item is dropped.
#include "tiles/tile_item.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

namespace kv {

class AppState;

class PosterArt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::TileItem item READ item WRITE setItem NOTIFY itemChanged FINAL)
    // The image to show ("image://net/..."), empty while a look-up runs or when there is none.
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool contain READ contain NOTIFY itemChanged FINAL)
    Q_PROPERTY(int decodeWidth READ decodeWidth NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool looking READ looking NOTIFY sourceChanged FINAL)
public:
    explicit PosterArt(QObject *parent = nullptr);

    TileItem item() const { return m_item; }
    void setItem(const TileItem &item);
    QUrl source() const { return m_source; }
    bool hasSource() const { return !m_source.isEmpty(); }
    bool contain() const { return m_item.live(); }
    int decodeWidth() const { return m_item.live() ? 300 : 340; }
    bool looking() const { return m_looking; }

    // The state asked for look-ups; by default the application's (none in a view without one).
    void setAppState(AppState *state) {
        m_state = state;
        m_stateSet = true;
    }
    // Look-ups started so far (tests).
    int lookups() const { return m_lookups; }

Q_SIGNALS:
    void itemChanged();
    void sourceChanged();

private:
    QCoro::Task<> lookUp(MediaItem item, quint64 generation);
    AppState *state() const;

    TileItem m_item;
    QString m_key;
    QUrl m_source;
    bool m_looking = false;
    quint64 m_generation = 0;
    int m_lookups = 0;
    AppState *m_state = nullptr;
    bool m_stateSet = false;
};

// Helpers for QML: the provider's address of an image.
class NetImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl source(const QString &address) const;
    Q_INVOKABLE bool isEmpty(const QUrl &url) const { return url.isEmpty(); }
};

} // namespace kv
