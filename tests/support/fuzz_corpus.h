#pragma once
// Replays the seeds of a fuzz target (fuzz/corpus/<name>) and the inputs that once broke it
// (fuzz/crashes/<name>) through the target's entry point; gives how many files went through.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kv::test {

inline int replayFuzzCorpus(const QString &name, int (*entry)(const uint8_t *, size_t)) {
    int files = 0;
    for (const char *kind : {"corpus", "crashes"}) {
        const QDir d(QStringLiteral(KV_FIXTURES_DIR "/../../fuzz/") + QLatin1String(kind) + u'/' + name);
        for (const QFileInfo &fi : d.entryInfoList(QDir::Files)) {
            QFile f(fi.filePath());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++files;
        }
    }
    return files;
}

} // namespace kv::test
