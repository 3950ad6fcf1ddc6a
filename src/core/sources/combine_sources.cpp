/*
 * Joins a primary catalogue with named extra catalogues into a new one. Each extra category id and
 * item category is prefixed with "source:", and each extra item is tagged with its source. The
 * primary's categories and items come first, then those of each extra in list order. Null extras
 * are skipped, and a null primary is treated as an empty catalogue. Only the primary's guide
 * address is kept.
 */
#include "sources/combine_sources.h"

#include <QSet>

namespace kv {

CatalogPtr combineSources(const CatalogPtr &primary, const QList<ExtraCatalog> &extras) {
    // The input pointer itself is returned, even when it is null.
    if (extras.isEmpty()) return primary;
    const Catalog &p = primary ? *primary : *emptyCatalog();

    auto categories = [&](MediaKind kind) {
        CategoryList out = p.categoriesOf(kind);
        QSet<QString> seen;
        for (const Category &c : out) seen.insert(c.name.toLower());
        for (const auto &[source, catalog] : extras) {
            if (!catalog) continue;
            for (const Category &c : catalog->categoriesOf(kind)) {
                const QString lower = c.name.toLower();
                // Names are compared without regard to case, against the primary and all earlier
                // extras. For example, primary "News" and source B's "news" give a category with
                // id "B:<id>" named "news (B)". Because the name stays in seen, any later "NEWS"
                // is suffixed too.
                const bool clash = seen.contains(lower);
                seen.insert(lower);
                out.append(Category{source + u':' + c.id, clash ? c.name + u" (" + source + u')' : c.name});
            }
        }
        return out;
    };

    auto items = [&](MediaKind kind) {
        const ItemList &own = p.itemsOf(kind);
        ItemList::Vector out(own.begin(), own.end());
        for (const auto &[source, catalog] : extras) {
            if (!catalog) continue;
            for (const MediaItemPtr &it : catalog->itemsOf(kind)) {
                // Items are copied, so the extra catalogue's own items keep their source and
                // category.
                MediaItem copy = *it;
                copy.src = source;
                // An empty category stays empty rather than becoming "source:".
                if (!copy.cat.isEmpty()) copy.cat = source + u':' + copy.cat;
                out.push_back(makeItem(std::move(copy)));
            }
        }
        return ItemList(std::move(out));
    };

    Catalog c;
    c.liveCategories = categories(MediaKind::live);
    c.movieCategories = categories(MediaKind::movie);
    c.seriesCategories = categories(MediaKind::series);
    c.live = items(MediaKind::live);
    c.movies = items(MediaKind::movie);
    c.series = items(MediaKind::series);
    c.guideUrl = p.guideUrl;
    return makeCatalog(std::move(c));
}

} // namespace kv
