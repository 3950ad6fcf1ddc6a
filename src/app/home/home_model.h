#pragma once
// The view-models of the shelf homes. HomeModel lists the rows of a home (the featured title, then
// the titled shelves; or the sections of the spotlight home), each shelf's items as a ShelfModel
// over the shared items (never copied into variant lists). It follows the application state:
// a notification that leaves the library view and the personal lists as they were changes
// nothing; a changed list updates only its own shelf, and a shelf whose items are the same
// objects in the same order keeps its model untouched, so the tiles on screen and the focus stay.
#include "home_rows.h"
#include "state/app_state.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace kv {

// The items of one shelf. Roles: `tile` (tileItem), `key`, `live`, `favorite`.
class ShelfModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shelves are made by HomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { TileRole = Qt::UserRole + 1, KeyRole, LiveRole, FavoriteRole };
    explicit ShelfModel(QObject *parent = nullptr);

    const ItemList &items() const { return m_items; }
    // A list of the same items in the same order changes nothing; any other resets the model.
    // True when it reset.
    bool setItems(const ItemList &items, AppState *app);
    // Reads the favourite marks again and tells the rows whose mark changed.
    void updateFavorites(AppState *app);
    int count() const { return int(m_items.size()); }

    // The zapping list an item opens with: the keys of the whole shelf for a live channel, none
    // for a film or series.
    Q_INVOKABLE QStringList queueFor(int row) const;
    Q_INVOKABLE kv::TileItem tileAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    ItemList m_items;
    std::vector<bool> m_favorite;
};

class HomeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // "marquee" (the featured title and the shelves), "dense" (the dense shelves), "spotlight"
    // (the sections handed to the spotlight view), or "daylight" and "glass" (the shelves below
    // those homes' own cards and strips).
    Q_PROPERTY(QString home READ home WRITE setHome NOTIFY homeChanged FINAL)
    // The application state it shows; by default the application's.
    Q_PROPERTY(kv::AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged FINAL)
    // The featured title of the marquee home (not valid when there is none).
    Q_PROPERTY(kv::TileItem hero READ hero NOTIFY heroChanged FINAL)
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY heroChanged FINAL)
    // Its picture (an item with its own poster that is not a live channel), else empty.
    Q_PROPERTY(QUrl heroPoster READ heroPoster NOTIFY heroChanged FINAL)
    // "live", "movie" or "series".
    Q_PROPERTY(QString heroKind READ heroKind NOTIFY heroChanged FINAL)
    // The rating to show: empty when it is none, empty or "0".
    Q_PROPERTY(QString heroRating READ heroRating NOTIFY heroChanged FINAL)
    Q_PROPERTY(QString heroPlot READ heroPlot NOTIFY heroChanged FINAL)
    Q_PROPERTY(bool heroFavorite READ heroFavorite NOTIFY heroFavoriteChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { RowIdRole = Qt::UserRole + 1, KindRole, TitleRole, FixedTitleRole, TilesRole };
    explicit HomeModel(QObject *parent = nullptr);
    ~HomeModel() override;

    QString home() const { return m_home; }
    void setHome(const QString &home);
    AppState *appState() const { return m_app; }
    void setAppState(AppState *app);

    TileItem hero() const { return TileItem(m_hero); }
    bool hasHero() const { return bool(m_hero); }
    QUrl heroPoster() const;
    QString heroKind() const;
    QString heroRating() const;
    QString heroPlot() const;
    bool heroFavorite() const { return m_heroFavorite; }
    int count() const { return int(m_rows.size()); }

    Q_INVOKABLE void toggleHeroFavorite();
    // The ids of the rows in order ("hero", "continue", "mylist", "live", ...).
    Q_INVOKABLE QStringList rowIds() const;
    // The shelf of a row (tests).
    ShelfModel *shelfAt(int row) const;
    // Rebuilds done since it was made: each one a notification that changed what the home shows.
    int rebuilds() const { return m_rebuilds; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void homeChanged();
    void appStateChanged();
    void heroChanged();
    void heroFavoriteChanged();
    void countChanged();
    // The rows were made anew for another home (a layout change): the view goes back to its top.
    void rowsReplaced();

private:
    struct Row {
        QString id;
        QString title;
        bool fixedTitle = true;
        bool hero = false;
        ShelfModel *shelf = nullptr; // a child; deleted later, once the views let it go
    };

    void refresh(bool force);
    QList<HomeRow> rowsFor(const HomeFacts &facts) const;
    void applyRows(const QList<HomeRow> &rows);
    void setFavoriteMarks();

    QString m_home = QStringLiteral("marquee");
    QPointer<AppState> m_app;
    QMetaObject::Connection m_connection;
    std::vector<Row> m_rows;
    std::optional<HomeFacts> m_facts;
    MediaItemPtr m_hero;
    bool m_heroFavorite = false;
    int m_rebuilds = 0;
};

} // namespace kv
