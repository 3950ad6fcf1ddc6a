#pragma once
// A deterministic generator of large libraries for the benchmarks: live channels with country
// prefixes, quality marks and duplicate copies; films and series with years, ratings, language
// tags and accented titles; categories in the forms providers use. The same seed gives the same
// library on every run.
#include "models/media.h"

#include <QStringList>
#include <cstdint>

namespace kv::bench {

struct LibrarySpec {
    int live = 0;
    int movies = 0;
    int series = 0;
    std::uint64_t seed = 1;
    // The real-world shape: names in the script mix of name_mix.h (accents in one name of ten,
    // Cyrillic, Greek, Arabic, CJK) take the place of some plain ones.
    bool realistic = false;
};

Catalog generateLibrary(const LibrarySpec &spec);

// The usual split of a library of n entries: 15 % live channels, 70 % films, 15 % series.
LibrarySpec librarySpec(int entries, std::uint64_t seed = 1, bool realistic = false);

// Queries as a viewer types them, taken from the names of a catalogue: the growing prefixes of a
// title, whole titles, and titles with one letter left out, swapped or doubled.
QStringList typedQueries(const Catalog &catalog, int titles = 12, std::uint64_t seed = 7);

} // namespace kv::bench
