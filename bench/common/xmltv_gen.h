#pragma once
// Writes large synthetic XMLTV guides for the benchmarks: many channels, a week of programmes of
// varied length, titles and descriptions with accents, entities and CDATA, and the extra elements
// (categories, icons, episode numbers) that real guides carry and the reader must skip.
#include <QString>

namespace kv::bench {

struct GuideStats {
    qint64 bytes = 0;       // XML text size
    qint64 fileBytes = 0;   // size on disk (compressed when gzip)
    qint64 programmes = 0;
    qint64 channels = 0;
};

// startMs: the first programme of every channel starts there (epoch milliseconds, whole hour).
GuideStats writeGuide(const QString &path, int channels, int days, qint64 startMs, bool gzip);

} // namespace kv::bench
