#pragma once
// The glass home's view-model: the hero card (the item to resume, else a featured one), its facts
// line and favourite mark, and the two strips of pills as models over the shared items:
//   - Live now: the first 12 live channels of the shown library; a pill opens its channel with
//     all the live channels of the shown library as the zapping list;
//   - Continue watching: the first 12 recently watched items; a pill opens its item alone.
// The hero item: the first recent (resumed), else the first film of the shown library, else its
// first live channel, else none. The shelves below are HomeModel's ("glass").
// It follows the application state; lists with the same items in the same order leave the rows
// (and a focused pill) as they were.
#include "home/home_rows.h"
#include "models/media.h"
#include "state/app_state.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace glass {

// Items in a strip at most.
constexpr qsizetype stripLength = 12;

// The dock's tabs in order: Home, Live, Guide, Movies, Series, Anime when offered, Search, the
// companion tab when offered, Settings.
QList<int> dockTabs(bool anime, bool companion);

} // namespace glass

// The dock's tabs for the application state (by default the application's): the Anime tab when
// the state offers it, or when there is no state; the companion tab only when the state offers it.
// Told again when either answer changes (the state or the settings notified).
class GlassDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged FINAL)
public:
    explicit GlassDockModel(QObject *parent = nullptr);

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);
    QVariantList tabs() const;
    const QList<int> &tabList() const { return m_tabs; }

Q_SIGNALS:
    void tabsChanged();

private:
    void rebuild();

    QPointer<AppState> m_app;
    QList<QMetaObject::Connection> m_connections;
    QList<int> m_tabs;
};

// The pills of one strip. Roles: `tile`, `key`, `name`, `live`.
class GlassPillsModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by GlassHomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { LiveRole = OwnRole };
    using ItemRowsModel::ItemRowsModel;

    // The items shown and the zapping list they open with (empty: none).
    void set(const ItemList &items, const ItemList &queue);
    const ItemList &queue() const { return m_queue; }

    // Opens the item of the row with the strip's zapping list.
    Q_INVOKABLE void open(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    ItemList m_queue;
};

class GlassHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application state it shows; by default the application's.
    Q_PROPERTY(kv::AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged FINAL)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY heroChanged FINAL)
    Q_PROPERTY(kv::TileItem hero READ hero NOTIFY heroChanged FINAL)
    // The hero comes from the recently watched list.
    Q_PROPERTY(bool resume READ resume NOTIFY heroChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY heroChanged FINAL)
    Q_PROPERTY(QString facts READ facts NOTIFY heroChanged FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY heroChanged FINAL)
    // The hero's poster (none for a live channel or an item without one).
    Q_PROPERTY(QUrl poster READ poster NOTIFY heroChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged FINAL)
    Q_PROPERTY(kv::GlassPillsModel *liveStrip READ liveStrip CONSTANT FINAL)
    Q_PROPERTY(kv::GlassPillsModel *continueStrip READ continueStrip CONSTANT FINAL)

public:
    explicit GlassHomeModel(QObject *parent = nullptr);
    ~GlassHomeModel() override;

    AppState *appState() const { return m_app; }
    void setAppState(AppState *app);

    bool hasHero() const { return bool(m_hero.item); }
    TileItem hero() const { return TileItem(m_hero.item); }
    bool resume() const { return m_hero.resume; }
    QString name() const;
    QString facts() const;
    QString plot() const;
    QUrl poster() const;
    bool favorite() const { return m_favorite; }
    GlassPillsModel *liveStrip() const { return m_live; }
    GlassPillsModel *continueStrip() const { return m_continue; }

    // Opens the hero item alone.
    Q_INVOKABLE void play() const;
    // Adds the hero item to the favourites or takes it out.
    Q_INVOKABLE void toggleFavorite();

Q_SIGNALS:
    void appStateChanged();
    void heroChanged();
    void favoriteChanged();

private:
    void rebuild();

    QPointer<AppState> m_app;
    QMetaObject::Connection m_connection;
    CatalogPtr m_shown;
    FeaturedPick m_hero;
    bool m_favorite = false;
    GlassPillsModel *m_live;
    GlassPillsModel *m_continue;
};

} // namespace kv
