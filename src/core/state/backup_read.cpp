/*
 * Turns a backup document into a BackupContent and checks each part before anything is applied. A
 * member that is missing or null leaves its field empty. A member of the wrong shape, or one
 * holding an entry that fails to convert, throws FormatError naming that part, which rejects the
 * whole backup. Reminders and channel edits are more lenient: reminder entries that cannot be read
 * are skipped, and a damaged channel-edits part leaves both edits and pins empty. The byte
 * overload parses first, turns any parse failure into the generic message, and then hands over to
 * the document overload.
 */
#include "state/backup_read.h"
#include "util/error.h"

namespace kv {

namespace {

[[noreturn]] void badBackup(const char *member) {
    throw FormatError(
        QStringLiteral("This is not a valid backup: its \u201C%1\u201D part is damaged. Nothing was changed.")
            .arg(QString::fromLatin1(member)));
}

// The text a stored key is known by (a number in a backup counts as its text form).
QString keyText(const Json &v) {
    return jsonText(v);
}

QStringList keyList(const Json &list) {
    QStringList out;
    out.reserve(qsizetype(list.size()));
    for (const Json &e : list)
        out.append(keyText(e));
    return out;
}

} // namespace

BackupContent readBackup(const Json &data) {
    if (!data.is_object())
        throw FormatError(QStringLiteral("This is not a valid backup. Nothing was changed."));
    if (jsonTooDeep(data))
        throw FormatError(
            QStringLiteral("This backup is nested too deeply to be read. Nothing was changed."));
    // Absent and null members both come back as null, so every part treats them the same way.
    auto member = [&](const char *name) -> const Json * {
        const auto it = data.find(name);
        return it == data.end() || it->is_null() ? nullptr : &*it;
    };
    BackupContent out;
    if (const Json *m = member("sources")) {
        if (!m->is_array()) badBackup("sources");
        QList<Source> sources;
        // Any exception from Source::fromJson becomes a rejection of the whole backup, so a single
        // bad source entry fails the import.
        for (const Json &e : *m) {
            try {
                sources.append(Source::fromJson(e));
            } catch (const std::exception &) {
                badBackup("sources");
            }
        }
        out.sources = std::move(sources);
    }
    // All three list shapes are checked up front, so keyList and the reminder loop below only ever
    // see arrays.
    for (const char *name : {"favorites", "watched", "reminders"})
        if (const Json *m = member(name); m && !m->is_array()) badBackup(name);
    if (const Json *m = member("favorites")) out.favorites = keyList(*m);
    if (const Json *m = member("watched")) out.watched = keyList(*m);
    if (const Json *m = member("reminders")) {
        ReminderList reminders;
        for (const Json &e : *m)
            if (std::optional<Reminder> r = Reminder::fromJson(e)) reminders.append(std::move(*r));
        out.reminders = std::move(reminders);
    }
    if (const Json *m = member("positions")) {
        if (!m->is_object()) badBackup("positions");
        QList<std::pair<QString, qint64>> positions;
        // Every position value must pass jsonWholeNumber; one value that does not rejects the
        // backup.
        for (const auto &[k, v] : m->items()) {
            const std::optional<qint64> n = jsonWholeNumber(v);
            if (!n) badBackup("positions");
            positions.append({fromStd(k), *n});
        }
        out.positions = std::move(positions);
    }
    if (const Json *m = member("recents")) {
        if (!m->is_array()) badBackup("recents");
        QList<MediaItem> recents;
        for (const Json &e : *m) {
            try {
                recents.append(MediaItem::fromJson(e));
            } catch (const std::exception &) {
                badBackup("recents");
            }
        }
        out.recents = std::move(recents);
    }
    if (const Json *m = member("collections")) {
        if (!m->is_object()) badBackup("collections");
        QList<std::pair<QString, QStringList>> collections;
        for (const auto &[k, v] : m->items()) {
            // Each collection must map to an array of keys; a single non-array value rejects the
            // backup.
            if (!v.is_array()) badBackup("collections");
            collections.append({fromStd(k), keyList(v)});
        }
        out.collections = std::move(collections);
    }
    if (const Json *m = member("channelEdits")) {
        // A damaged part is dropped whole; the rest of the backup still counts.
        try {
            if (!m->is_object()) throw FormatError(QStringLiteral("Channel edits must be an object"));
            QList<std::pair<QString, ChannelEdit>> edits;
            // Both "edits" and "pins" are optional inside the object, so an object with neither
            // still yields two empty lists rather than none.
            if (const auto e = m->find("edits"); e != m->end()) {
                if (!e->is_object()) throw FormatError(QStringLiteral("Channel edits must be an object"));
                for (const auto &[key, edit] : e->items())
                    edits.append({fromStd(key), ChannelEdit::fromJson(edit)});
            }
            QStringList pins;
            if (const auto p = m->find("pins"); p != m->end()) {
                if (!p->is_array()) throw FormatError(QStringLiteral("Pins must be a list"));
                pins = keyList(*p);
            }
            // These are assigned only after both parts have read, so any throw above leaves both
            // fields as none.
            out.edits = std::move(edits);
            out.pins = std::move(pins);
        } catch (const std::exception &) {
        }
    }
    return out;
}

BackupContent readBackup(const QByteArray &bytes) {
    Json data;
    try {
        data = parseJson(bytes);
    } catch (const FormatError &) {
        throw FormatError(QStringLiteral("This is not a valid backup. Nothing was changed."));
    }
    return readBackup(data);
}

} // namespace kv
