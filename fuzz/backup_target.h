#pragma once
// Backup import under hostile input: the bytes either read as a backup or fail with FormatError
// saying that nothing was changed; what reads converts back to JSON. Shared by the libFuzzer
// target and the test that replays the corpus.
#include "state/backup_read.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzBackup(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const BackupContent in = readBackup(bytes);
        if (in.sources)
            for (const Source &s : *in.sources)
                (void)dumpJson(s.toJson());
        if (in.recents)
            for (const MediaItem &m : *in.recents)
                (void)dumpJson(m.toJson());
        if (in.reminders)
            for (const Reminder &r : *in.reminders)
                (void)dumpJson(r.toJson());
        if (in.edits)
            for (const auto &[k, e] : *in.edits)
                (void)dumpJson(e.toJson());
        if (in.edits.has_value() != in.pins.has_value()) __builtin_trap();
    } catch (const FormatError &e) {
        if (!e.text().endsWith(QStringLiteral("Nothing was changed."))) __builtin_trap();
    }
    return 0;
}
