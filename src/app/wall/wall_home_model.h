#pragma once
// The wall home's view-model: the wall of one kind of item (films, series or live channels) as a
// list model over the shared catalogue, with the favourite and offline marks of each tile; the
// kind tabs, the zoom level and the size of the tiles it gives; the focused item and the details
// of the item shown beside or under the wall.
//
//   wall:       the kind's items of the shown library through the kind's filter (the channel
//               filter, or the film or series filter); the same list again only renews the marks
//   shown item: the focused item while it is on the wall (found again by key when the wall
//               changes), else the wall's first item; the focused item is kept when it leaves
//               the wall and shown again when it comes back
//   chooseTab:  makes the tab's kind current and clears the focused item
//   cycleZoom:  normal, zoomed out, close up, normal; longPress: zoomed out <-> the others
//   tap:        in TV mode opens the item; elsewhere the first tap only focuses it, a tap on the
//               shown item opens it (the wall is the queue)
//   okDown/okUp: OK held until the key repeats is a long press; OK let go before is a tap
//
// The tiles' size follows the wall's width (`width`, set by the view), the zoom level, the kind
// and the poster size setting. Nothing here walks the wall on a key move: a tile's index is its
// row, and only a new wall looks the focused item up again.
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;

class WallHomeModel : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide: the details beside the wall, else under it.
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)
    // TV mode: focus moves the details, OK opens.
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged FINAL)
    // The width of the wall, its margins included.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged FINAL)

    // "Movies", "Series", "Live" (translated).
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY tabsChanged FINAL)
    Q_PROPERTY(int tab READ tab NOTIFY kindChanged FINAL)
    // "movie", "series" or "live".
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged FINAL)
    Q_PROPERTY(bool live READ live NOTIFY kindChanged FINAL)
    // The filter bar's noun: "movies" or "series" (none for channels).
    Q_PROPERTY(QString noun READ noun NOTIFY kindChanged FINAL)

    Q_PROPERTY(int zoom READ zoom NOTIFY zoomChanged FINAL)
    Q_PROPERTY(QString zoomIcon READ zoomIcon NOTIFY zoomChanged FINAL)
    // "Zoom: " and the level's name.
    Q_PROPERTY(QString zoomTip READ zoomTip NOTIFY zoomChanged FINAL)

    // The room around the tiles: 12 pixels, in TV mode 24 (the focused tile grows and glows more).
    Q_PROPERTY(double margin READ margin NOTIFY layoutChanged FINAL)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double tileHeight READ tileHeight NOTIFY layoutChanged FINAL)

    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    // "Nothing here yet." when the kind has no items at all, "No titles match the filters." when
    // the filter leaves none, else empty.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged FINAL)

    // The row of the shown item, -1 for none.
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownChanged FINAL)
    Q_PROPERTY(kv::TileItem shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString line READ line NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY shownChanged FINAL)
    // "Remove from My List" or "Add to My List" (translated).
    Q_PROPERTY(QString favoriteTip READ favoriteTip NOTIFY shownChanged FINAL)

public:
    explicit WallHomeModel(QObject *parent = nullptr);

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    double width() const { return m_width; }
    void setWidth(double width);

    QStringList tabs() const { return m_tabs; }
    int tab() const;
    QString kind() const { return kindName(m_kind); }
    bool live() const { return m_kind == MediaKind::live; }
    QString noun() const;

    int zoom() const { return m_zoom; }
    QString zoomIcon() const;
    QString zoomTip() const;

    double margin() const { return m_tv ? 24 : 12; }
    int columns() const { return m_columns; }
    double gap() const;
    double tileWidth() const { return m_tileWidth; }
    double tileHeight() const;

    QString emptyText() const;

    int shownIndex() const { return m_shown; }
    TileItem shown() const { return TileItem(shownItem()); }
    MediaItemPtr shownItem() const;
    // The focused item (none until one is chosen; kept while it is off the wall).
    MediaItemPtr focusedItem() const { return m_focused; }
    QString title() const;
    QString line() const;
    QString plot() const;
    bool favorite() const { return m_favorite; }
    QString favoriteTip() const;

    // Tab 0 films, 1 series, 2 live channels.
    Q_INVOKABLE void chooseTab(int tab);
    Q_INVOKABLE void cycleZoom();
    Q_INVOKABLE void longPress();
    // A tile gained the focus.
    Q_INVOKABLE void focusTile(int index);
    Q_INVOKABLE void tap(int index);
    // Opens the item of the row with the wall as the queue.
    Q_INVOKABLE void open(int index);
    // OK went down (again, when `repeat`) or up on the tile of the row.
    Q_INVOKABLE void okDown(int index, bool repeat);
    Q_INVOKABLE void okUp(int index, bool repeat);
    // Makes the shown item a favourite, or no longer one.
    Q_INVOKABLE void toggleFavorite();
    // Back to the start: films, normal zoom, nothing focused (the Home tab was left).
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void wideChanged();
    void tvChanged();
    void tabsChanged();
    void kindChanged();
    void zoomChanged();
    void layoutChanged();
    void listChanged();
    void shownChanged();

protected:
    AppState *markState() const override { return app(); }

private:
    AppState *app() const;
    SettingsState *settings() const;
    void follow();
    void rebuild();
    void relayout();
    // Works out the shown item: the focused one at `hint` or found by key, else the first.
    void updateShown(bool lookUp);
    void setFocused(int index);

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;

    bool m_wide = true;
    bool m_tv = false;
    double m_width = 0;
    QStringList m_tabs;
    MediaKind m_kind = MediaKind::movie;
    int m_zoom = 1;
    bool m_nothing = true;

    int m_columns = 1;
    double m_tileWidth = 0;

    MediaItemPtr m_focused;
    int m_shown = -1;
    bool m_favorite = false;

    int m_okIndex = -1;
    bool m_okHeld = false;
};

} // namespace kv
