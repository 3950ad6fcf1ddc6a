#pragma once
// The reading side of a backup import: everything taken from the backup is checked and converted
// here, before anything on the device changes. A backup that fails a check raises FormatError with
// a sentence that ends in "Nothing was changed."; a damaged channel-edits part is dropped alone.
#include "guide/reminders.h"
#include "models/media.h"
#include "sources/channel_edits.h"
#include "util/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kv {

struct BackupContent {
    // Each part is none when the backup does not have it (or has it as null).
    std::optional<QList<Source>> sources;
    std::optional<QStringList> favorites;
    std::optional<QList<std::pair<QString, qint64>>> positions;
    std::optional<QStringList> watched;
    std::optional<ReminderList> reminders; // entries that are no reminder are left out
    std::optional<QList<MediaItem>> recents;
    std::optional<QList<std::pair<QString, QStringList>>> collections;
    // Channel edits: both none when the part is missing or damaged.
    std::optional<QList<std::pair<QString, ChannelEdit>>> edits;
    std::optional<QStringList> pins;
};

BackupContent readBackup(const Json &data);
// The same from the backup file's bytes (JSON; damaged or too deeply nested bytes fail).
BackupContent readBackup(const QByteArray &bytes);

} // namespace kv
