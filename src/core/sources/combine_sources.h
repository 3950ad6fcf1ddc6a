#pragma once
// Joins the catalogue of the active source with those of the extra sources, so that every item
// still tells which source it came from and no categories or item keys of two sources collide.
#include "models/media.h"

#include <QList>
#include <utility>

namespace kv {

using ExtraCatalog = std::pair<QString, CatalogPtr>; // source name, its catalogue

// With no extras the primary catalogue object itself comes back.
CatalogPtr combineSources(const CatalogPtr &primary, const QList<ExtraCatalog> &extras);

} // namespace kv
