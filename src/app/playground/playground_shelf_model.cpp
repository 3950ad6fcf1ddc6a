/*
 * Keeps the grid of one Playground tile in step with the shown catalogue: setTile picks the tile,
 * and rebuild reuses the kids items while the catalogue object stays the same, working titles out
 * again only when needed.
 */
#include "playground_shelf_model.h"

#include "item_router.h"
#include "state/app_state.h"

namespace kv {

PlaygroundShelfModel::PlaygroundShelfModel(QObject *parent) : TitleGridModel(parent) {
    follow();
}

void PlaygroundShelfModel::setTile(int tile) {
    const auto &all = allPlayTiles();
    // Out-of-range numbers and the tile already shown are ignored, so neither a rebuild nor
    // tileChanged follows.
    if (tile < 0 || tile >= all.size() || all.at(tile) == m_tile) return;
    m_tile = all.at(tile);
    // Clearing m_known makes rebuild work out the new tile's titles even within the same library.
    m_known = false;
    rebuild();
    Q_EMIT tileChanged();
}

void PlaygroundShelfModel::rebuild() {
    AppState *a = app();
    const CatalogPtr shown = a ? a->shown() : CatalogPtr();
    if (!shown) {
        m_library.reset();
        m_kids = {};
        m_known = false;
        setTitles({});
        return;
    }
    const bool sameLibrary = shown == m_library;
    if (!sameLibrary) {
        m_library = shown;
        m_kids = kidsItems(*shown);
    }
    // Only Favorites changes with the state; the other tiles follow the library alone (the same
    // titles only renew their marks).
    if (sameLibrary && m_known && m_tile != PlayTile::favorites) {
        setTitles(titles());
        return;
    }
    setTitles(playgroundItems(m_tile, *shown, m_kids, a->favorites().set()));
    m_known = true;
}

void PlaygroundShelfModel::open(int row) {
    const MediaItemPtr item = itemAt(row);
    if (!item) return;
    ItemRouter::instance().openItem(*item, item->kind == MediaKind::live ? titles() : ItemList());
}

void PlaygroundShelfModel::toggleFavorite(int row) {
    const MediaItemPtr item = itemAt(row);
    if (AppState *a = app(); a && item) a->toggleFavorite(*item);
}

} // namespace kv
