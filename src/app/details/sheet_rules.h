#pragma once
// The rules of the action sheets, apart from any view: which entries the channel sheet shows,
// the collections sheet's texts and the name dialog's trimming, the programme sheet's state fixed
// at opening and its day heading, the quick look's facts and buttons, and the cast's initials.
// Each takes plain facts and gives plain values, so tests reach them without a window.
#include "models/guide.h"
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace kv::sheets {

// One row of a sheet: what it does (id), its texts (already translated), its icon (a Material
// ligature), whether it closes the sheet before acting and whether it takes the initial focus.
struct SheetEntry {
    QString id;
    QString title;
    QString subtitle;
    QString icon;
    bool closesFirst = false;
    bool focus = false;
    QVariantMap toMap() const;
    bool operator==(const SheetEntry &) const = default;
};

// --- channel sheet

struct ChannelFacts {
    bool details = true; // offers the channel page
    bool favourite = false;
    bool pinned = false;
    int position = -1; // index among the pinned keys
    int pinCount = 0;
    bool hasEdit = false;
};

// The entries, in the sheet's order, each shown when its condition holds.
QList<SheetEntry> channelEntries(const ChannelFacts &facts);
// "Provider name: {name}" when the edit carries a new name, else the empty text.
QString providerNameLine(bool renamed, const QString &providerName);

// --- collections sheet and name dialog

// The most characters the name field takes.
inline constexpr int kCollectionNameMax = 30;
// "0 items", "1 item", "12 items" (not translated).
QString itemCountText(qsizetype count);
// What the name dialog gives back for a submitted field: cut to the field's limit, then trimmed.
QString submittedName(const QString &text);

// --- programme sheet

// What the sheet fixes once, at the moment it opens.
struct ProgrammeState {
    bool onNow = false;
    bool ended = false;
    bool upcoming = false;
    bool catchUp = false;
    qint64 minutes = 0;
    bool use24h = true;
};

ProgrammeState freezeProgramme(const Programme &programme, qint64 nowMs, bool catchUp, bool use24h);

// "Today", "Tomorrow", "Yesterday" or e.g. "Sat 14/6", by the calendar dates of the start and of
// now in the zone.
QString dayHeading(qint64 startMs, qint64 nowMs, const QTimeZone &zone = QTimeZone::systemTimeZone());

// The line under the title: channel, day, times, length and "on now".
QString programmeInfoLine(const QString &channelName, const Programme &programme, const ProgrammeState &state,
                          qint64 nowMs, const QTimeZone &zone = QTimeZone::systemTimeZone());

struct ReminderFacts {
    bool has = false;
    int lead = 5; // minutes
};

// The rows under the description: "reminder" (upcoming only), "catchup", "live" or "liveOnly",
// the first of them holding the initial focus.
QList<SheetEntry> programmeRows(const ProgrammeState &state, const QString &channelName,
                                const Programme &programme, int archiveDays, bool channelCanCatchUp,
                                const ReminderFacts &reminder,
                                const QTimeZone &zone = QTimeZone::systemTimeZone());

// The message after the reminder row acted.
QString reminderAddedMessage(bool added, bool system, qint64 startMs, bool use24h,
                             const QTimeZone &zone = QTimeZone::systemTimeZone());

// --- quick look

// "4:07" under an hour, "1:02:05" from one hour up.
QString clockText(std::chrono::milliseconds length);

// The facts of the quick look, in order: year, running time, "★ rating", certificate, "Series".
QStringList peekFacts(const MediaItem &item, const std::optional<TmdbInfo> &info);

struct PeekFacts {
    bool series = false;
    std::optional<std::chrono::milliseconds> resume;
    bool autoResume = true;
    bool watched = false;
    bool favourite = false;
};

// The buttons: "play" or "episodes" (focused, filled), "details", "mylist", "watched".
QList<SheetEntry> peekButtons(const PeekFacts &facts);

// --- detail kit

// "?" for a blank name, else the first letter of the first word and, with two words or more, of
// the last; upper-cased.
QString initials(const QString &name);

// The rows of a facts table that have a value, blank ones dropped, values kept as given.
QList<std::pair<QString, QString>> shownFacts(const QList<std::pair<QString, std::optional<QString>>> &rows);

} // namespace kv::sheets
