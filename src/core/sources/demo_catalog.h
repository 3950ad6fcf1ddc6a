#pragma once
// The built-in demo catalogue: three public test channels and three open films.
#include "models/media.h"

namespace kv {

Catalog demoCatalog();

} // namespace kv
