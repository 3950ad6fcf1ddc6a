#pragma once
// Parsed programme guide data.
#include "util/ordered_map.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct Programme {
    QString title;              // never empty ("Untitled" when the guide gives none)
    qint64 start = 0;           // epoch milliseconds (UTC)
    qint64 stop = 0;            // epoch milliseconds (UTC)
    std::optional<QString> desc; // at most 300 characters
};

using ProgrammeList = QList<Programme>;

// An empty value (both maps empty) stands for "no guide".
struct XmltvData {
    // Lower-cased channel id -> that channel's programmes sorted by start.
    OrderedMap<QString, ProgrammeList> programmes;
    // Trimmed, lower-cased display name -> lower-cased channel id.
    OrderedMap<QString, QString> idsByName;

    bool isEmpty() const { return programmes.isEmpty() && idsByName.isEmpty(); }
};

} // namespace kv
