/*
 * Turns plain facts into the index home's words and panel texts, and keeps no state of its own.
 * entries builds the word list from Facts, and selection picks the starting row within it.
 * heading, emptyText, icon and panelSource all decide by an entry's English label, so a label
 * renamed in entries has to be renamed in each of them as well. sub gives the line under an item's
 * name.
 */
#include "index_rules.h"

#include <algorithm>

namespace kv::indexhome {

QList<Entry> entries(const Facts &f) {
    // The four fixed words come first, so "Continue" stays at row 1 as continueRow expects, and
    // the optional words go between Series and Guide. With both hidden the list has six rows and
    // Settings is row 5; with both shown it has eight and Settings is row 7.
    QList<Entry> list{
        {QStringLiteral("Live now"), f.live, 1},
        {QStringLiteral("Continue"), f.recents, std::nullopt},
        {QStringLiteral("Movies"), f.movies, 3},
        {QStringLiteral("Series"), f.series, 4},
    };
    if (f.animeVisible) list.append({QStringLiteral("Anime"), f.animeCount, 7});
    if (f.pellixVisible) list.append({QStringLiteral("Pellix"), std::nullopt, 8});
    list.append({QStringLiteral("Guide"), std::nullopt, 2});
    list.append({QStringLiteral("Settings"), std::nullopt, 6});
    return list;
}

int selection(std::optional<int> stored, bool hasRecents, int entryCount) {
    // A stored row wins even when there are no recent titles. Without one, Continue (row 1) is
    // chosen when hasRecents is true, else row 0.
    const int wanted = stored.value_or(hasRecents ? continueRow : 0);
    // The clamp keeps the row inside the list, so a stored 9 with six entries gives 5. max(0, ...)
    // keeps the upper bound from falling below the lower one when entryCount is 0, which
    // std::clamp does not allow.
    return std::clamp(wanted, 0, std::max(0, entryCount - 1));
}

double wordSize(bool wide, double windowWidth) {
    if (wide) return 64;
    // Narrow example: a 400-wide window gives 60, a 200-wide one gives 30 raised to 40, and a
    // 600-wide one gives 90 cut to 72.
    return std::clamp(0.15 * windowWidth, 40.0, 72.0);
}

// Any label not matched falls through to "Settings", not only Settings itself. recents is read
// only for Continue: 1 gives "Continue · 1 title", while 0 or 2 give "titles".
QString heading(const QString &label, int recents) {
    if (label == u"Live now") return QStringLiteral("On now");
    if (label == u"Continue")
        return QStringLiteral("Continue · ") + QString::number(recents) +
               (recents == 1 ? QStringLiteral(" title") : QStringLiteral(" titles"));
    if (label == u"Movies") return QStringLiteral("In Movies");
    if (label == u"Series") return QStringLiteral("In Series");
    if (label == u"Anime") return QStringLiteral("In Anime");
    if (label == u"Pellix") return QStringLiteral("Pellix");
    if (label == u"Guide") return QStringLiteral("The TV guide");
    return QStringLiteral("Settings");
}

QString emptyText(const QString &label) {
    if (label == u"Settings") return QStringLiteral("Layout, TV size, playback, sources and more.");
    if (label == u"Continue") return QStringLiteral("Nothing started yet. Titles you watch show up here.");
    return QStringLiteral("Nothing here yet.");
}

QString icon(const QString &label) {
    return label == u"Settings" ? QStringLiteral("tune") : QStringLiteral("play_arrow");
}

PanelSource panelSource(const QString &label) {
    if (label == u"Live now" || label == u"Guide") return PanelSource::live;
    if (label == u"Continue") return PanelSource::recents;
    if (label == u"Movies") return PanelSource::movies;
    if (label == u"Series") return PanelSource::series;
    return PanelSource::none;
}

// A saved position wins over the kind. duration_cast truncates, so 119 seconds reads "Resume 1
// min" and anything under a minute reads "Resume 0 min".
QString sub(const MediaItem &item, std::optional<std::chrono::milliseconds> resume) {
    if (resume)
        return QStringLiteral("Resume ") +
               QString::number(std::chrono::duration_cast<std::chrono::minutes>(*resume).count()) +
               QStringLiteral(" min");
    switch (item.kind) {
    case MediaKind::series:
        return QStringLiteral("Series");
    case MediaKind::movie:
        return QStringLiteral("Movie");
    case MediaKind::live:
        // Live breaks out of the switch, so it shares the trailing return with any kind the switch
        // does not name.
        break;
    }
    return QStringLiteral("Live channel");
}

} // namespace kv::indexhome
