#pragma once
// The titles of one Playground tile, for the shelf page's grid: a list model over the catalogue's
// own items (playgroundItems of the tile, with the profile's favourites), following the
// application state. Roles as TitleGridModel's: `tile`, `key`, `name`, `favorite`, `live`.
#include "lists/title_grid_model.h"
#include "picks/playground.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace kv {

class PlaygroundShelfModel : public kv::TitleGridModel {
    Q_OBJECT
    QML_ELEMENT
    // The tile, as the number of its PlayTile (0 cartoons ... 5 sleepy).
    Q_PROPERTY(int tile READ tile WRITE setTile NOTIFY tileChanged FINAL)
    // The tile's label (shown as written), symbol, colour and whether its ink is dark.
    Q_PROPERTY(QString label READ label NOTIFY tileChanged FINAL)
    Q_PROPERTY(QString icon READ icon NOTIFY tileChanged FINAL)
    Q_PROPERTY(QColor tileColor READ tileColor NOTIFY tileChanged FINAL)
    Q_PROPERTY(bool darkInk READ darkInk NOTIFY tileChanged FINAL)

public:
    explicit PlaygroundShelfModel(QObject *parent = nullptr);

    int tile() const { return int(m_tile); }
    void setTile(int tile);
    QString label() const { return playTileLabel(m_tile); }
    QString icon() const { return playTileIcon(m_tile); }
    QColor tileColor() const { return QColor(playTileColor(m_tile)); }
    bool darkInk() const { return playTileDarkText(m_tile); }

    // Opens the title of a row; a live channel with the live channels of the shelf as its queue.
    Q_INVOKABLE void open(int row);
    // Adds the title of a row to the favourites, or takes it out.
    Q_INVOKABLE void toggleFavorite(int row);

Q_SIGNALS:
    void tileChanged();

protected:
    void rebuild() override;

private:
    PlayTile m_tile = PlayTile::cartoons;
    // The library the titles were worked out from, and its kids items.
    CatalogPtr m_library;
    ItemList m_kids;
    bool m_known = false;
};

} // namespace kv
