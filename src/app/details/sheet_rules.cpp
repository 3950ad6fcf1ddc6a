/*
 * Builds the rows and texts of the action sheets from plain facts. Each sheet function appends
 * SheetEntry values through the local entry helper in display order, then marks its first row as
 * focused; toMap turns a row into the map a view reads. Times go through timeIn, which reads an
 * instant in the given zone, and counts go through plural, which adds an untranslated English "s".
 * freezeProgramme fixes a programme's state once. programmeInfoLine and programmeRows then read
 * that frozen state rather than working the state out again, so the sheet keeps what it showed at
 * opening.
 */
#include "sheet_rules.h"

#include "l10n/l10n.h"
#include "library/vod_filter.h"
#include "metadata/detail_logic.h"
#include "util/time_format.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kv::sheets {

// Every field goes into the map, focus included, so a view can find the initially focused row from
// the map alone.
QVariantMap SheetEntry::toMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("closesFirst"), closesFirst},
            {QStringLiteral("focus"), focus}};
}

namespace {

// Every row starts with focus off; the sheet functions set it on their first row afterwards. The
// id and icon are Latin-1 literals and are never passed through tr, unlike the title.
SheetEntry entry(const char *id, const QString &title, const QString &subtitle, const char *icon,
                 bool closesFirst = false) {
    return SheetEntry{QString::fromLatin1(id),   title,       subtitle,
                      QString::fromLatin1(icon), closesFirst, false};
}

// A time of day as the zone shows it, written the way the rest of the system writes times.
QString timeIn(qint64 ms, bool use24h, const QTimeZone &zone) {
    // The zone is used only to find the wall-clock date and time. Rebuilding a QDateTime from them
    // in local time lets fmtTime show that zone's clock figures even when the zone is not the
    // system's.
    const QDateTime zoned = QDateTime::fromMSecsSinceEpoch(ms, zone);
    return fmtTime(QDateTime(zoned.date(), zoned.time()), use24h);
}

QString plural(qint64 n, const QString &word) {
    // Every count but 1 gets the "s", so 0 gives "0 days" and 2 gives "2 days"; the word carries
    // its own leading space.
    return QString::number(n) + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QList<SheetEntry> channelEntries(const ChannelFacts &f) {
    QList<SheetEntry> out;
    // When the details row is left out, the favourite row comes first and takes the focus.
    if (f.details)
        out << entry("details", tr(QStringLiteral("Channel details")),
                     tr(QStringLiteral("What's on, the schedule, other copies")), "info_outline", true);
    out << entry("favourite",
                 f.favourite ? tr(QStringLiteral("Remove from My list"))
                             : tr(QStringLiteral("Add to My list")),
                 QString(), f.favourite ? "star" : "star_border");
    out << entry("collection", tr(QStringLiteral("Add to a collection")), QString(), "bookmark_add");
    out << entry("rename", tr(QStringLiteral("Rename")), QString(), "edit");
    if (f.pinned) {
        out << entry("unpin", tr(QStringLiteral("Unpin")), QString(), "push_pin");
        // moveUp needs a row above, so position 0 gets none. moveDown needs a valid index that is
        // not the last. With pinCount 3, position 2 gets only moveUp. Position -1 gets neither.
        if (f.position > 0)
            out << entry("moveUp", tr(QStringLiteral("Move up among the pinned")), QString(), "arrow_upward");
        if (f.position >= 0 && f.position < f.pinCount - 1)
            out << entry("moveDown", tr(QStringLiteral("Move down among the pinned")), QString(),
                         "arrow_downward");
    } else {
        out << entry("pin", tr(QStringLiteral("Pin to the top")),
                     tr(QStringLiteral("Pinned channels come first in every channel list")), "push_pin");
    }
    out << entry("hide", tr(QStringLiteral("Hide this channel")),
                 tr(QStringLiteral("Settings > Library > Edited channels brings it back")), "visibility_off",
                 true);
    // A pinned channel with no other edit still gets the reset row.
    if (f.hasEdit || f.pinned)
        out << entry("reset", tr(QStringLiteral("Undo my changes to this channel")), QString(), "restore",
                     true);
    // The first row, whichever it is, takes the initial focus.
    if (!out.isEmpty()) out.first().focus = true;
    return out;
}

QString providerNameLine(bool renamed, const QString &providerName) {
    if (!renamed) return QString();
    return trf(QStringLiteral("Provider name: {name}"), {{QStringLiteral("name"), providerName}});
}

QString itemCountText(qsizetype count) {
    return plural(count, QStringLiteral(" item"));
}

QString submittedName(const QString &text) {
    // Cutting before trimming can leave less than the limit. 28 letters followed by 5 spaces are
    // cut to 30 characters, then trimmed to 28.
    return text.left(kCollectionNameMax).trimmed();
}

ProgrammeState freezeProgramme(const Programme &p, qint64 nowMs, bool catchUp, bool use24h) {
    ProgrammeState s;
    // On now covers the half-open range from start up to stop. At nowMs == start the programme is
    // on now; at nowMs == stop it has ended. upcoming is whatever is neither.
    s.onNow = p.start <= nowMs && p.stop > nowMs;
    s.ended = p.stop <= nowMs;
    s.upcoming = !s.onNow && !s.ended;
    s.catchUp = catchUp;
    // A stop not after the start gives 0 minutes, and minutes round down. A 59-second slot
    // therefore gives 0, and programmeInfoLine leaves its length out.
    s.minutes = p.stop > p.start ? (p.stop - p.start) / 60000 : 0;
    s.use24h = use24h;
    return s;
}

QString dayHeading(qint64 startMs, qint64 nowMs, const QTimeZone &zone) {
    // Both instants are read in the same zone, so the comparison is between that zone's calendar
    // dates. A start at 00:30 on the next date counts as Tomorrow even when it is only an hour
    // away.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(startMs, zone);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, zone);
    const QDate day = start.date();
    if (day == now.date()) return tr(QStringLiteral("Today"));
    if (day == now.addSecs(24 * 3600).date()) return tr(QStringLiteral("Tomorrow"));
    if (day == now.addSecs(-24 * 3600).date()) return tr(QStringLiteral("Yesterday"));
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the minus one. Day and month are not
    // padded, so a Tuesday 3 February gives "Tue 3/2".
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return tr(QString::fromLatin1(names[day.dayOfWeek() - 1])) + u' ' + QString::number(day.day()) + u'/' +
           QString::number(day.month());
}

QString programmeInfoLine(const QString &channelName, const Programme &p, const ProgrammeState &s,
                          qint64 nowMs, const QTimeZone &zone) {
    // Traced: channel News, 20:00 to 21:30 today, on now, 24-hour clock, gives "News  ·  Today
    // 20:00 to 21:30  ·  90 min  ·  on now".
    QString line = channelName + QStringLiteral("  ·  ") + dayHeading(p.start, nowMs, zone) +
                   QStringLiteral("  ") + timeIn(p.start, s.use24h, zone) + QStringLiteral(" to ") +
                   timeIn(p.stop, s.use24h, zone);
    if (s.minutes >= 1) line += QStringLiteral("  ·  ") + QString::number(s.minutes) + QStringLiteral(" min");
    if (s.onNow) line += QStringLiteral("  ·  on now");
    return line;
}

QList<SheetEntry> programmeRows(const ProgrammeState &s, const QString &channelName, const Programme &p,
                                int archiveDays, bool channelCanCatchUp, const ReminderFacts &reminder,
                                const QTimeZone &zone) {
    QList<SheetEntry> out;
    // Only a programme still to start gets a reminder row. Its subtitle, built from the lead in
    // minutes, is not translated.
    if (s.upcoming) {
        const QString lead = QString::number(reminder.lead);
        if (reminder.has)
            out << entry("reminder", tr(QStringLiteral("Remove the reminder")),
                         QStringLiteral("You will be told ") + lead + QStringLiteral(" min before it starts"),
                         "notifications_active", true);
        else
            out << entry("reminder", tr(QStringLiteral("Remind me")),
                         QStringLiteral("A notification ") + lead + QStringLiteral(" min before ") +
                             timeIn(p.start, s.use24h, zone),
                         "notifications_none", true);
    }
    // The catch-up row depends only on the catchUp flag frozen at opening. An ended programme with
    // catch-up therefore gets this row and no live row.
    if (s.catchUp)
        out << entry("catchup",
                     s.onNow ? tr(QStringLiteral("Watch from the start"))
                             : tr(QStringLiteral("Watch from the archive")),
                     QStringLiteral("The provider keeps ") + plural(archiveDays, QStringLiteral(" day")) +
                         QStringLiteral(" of ") + channelName,
                     "history", true);
    // The two live rows exclude each other through ended, so a sheet has at most one row with the
    // id "live".
    if (!s.ended)
        out << entry("live",
                     s.onNow ? tr(QStringLiteral("Watch live"))
                             : QStringLiteral("Watch ") + channelName + QStringLiteral(" now"),
                     QString(), "live_tv", true);
    // The subtitle tells why the archive is not offered. When the channel has catch-up, the
    // programme lies beyond the archiveDays the provider keeps; otherwise the channel has none.
    // Every state yields at least one row, so the focus below always lands.
    if (s.ended && !s.catchUp)
        out << entry("live", trf(QStringLiteral("Watch {name} now"), {{QStringLiteral("name"), channelName}}),
                     channelCanCatchUp
                         ? QStringLiteral("This programme is older than the ") +
                               QString::number(archiveDays) + QStringLiteral(" days the provider keeps")
                         : tr(QStringLiteral("This channel has no catch-up")),
                     "live_tv", true);
    if (!out.isEmpty()) out.first().focus = true;
    return out;
}

QString reminderAddedMessage(bool added, bool system, qint64 startMs, bool use24h, const QTimeZone &zone) {
    // With added false no reminder was made. With system set, the message names the start time in
    // the zone.
    if (!added) return tr(QStringLiteral("That programme has already started"));
    if (system) return QStringLiteral("Reminder set for ") + timeIn(startMs, use24h, zone);
    return tr(QStringLiteral("Reminder set. It shows in the app while it is open (allow notifications to get "
                             "it when it is closed)"));
}

QString clockText(std::chrono::milliseconds length) {
    // A negative length reads as 0, and milliseconds are cut, so 1999 ms reads "0:01". Minutes get
    // two digits only from an hour up: 65 s gives "1:05", and 36000 s gives "10:00:00".
    const qint64 total = std::max<qint64>(0, length.count() / 1000);
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0) return QString::number(m) + u':' + ss;
    return QString::number(h) + u':' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + u':' + ss;
}

QStringList peekFacts(const MediaItem &item, const std::optional<TmdbInfo> &info) {
    QStringList facts;
    // The looked-up year wins, and the item's own year is used only when the lookup gave none. A
    // looked-up year that is empty is still kept, and then no year shows.
    std::optional<QString> year = info ? info->year : std::nullopt;
    if (!year) {
        if (const auto y = yearOf(item)) year = QString::number(*y);
    }
    if (year && !year->isEmpty()) facts << *year;
    if (info && info->runtime && *info->runtime > 0) facts << formatRuntime(*info->runtime);
    std::optional<QString> rating;
    // A looked-up vote, with one decimal, replaces the item's rating text. A vote of 0 becomes
    // "0.0" and is then dropped, like an item rating of "0".
    if (info && info->voteAverage)
        rating = QString::number(*info->voteAverage, 'f', 1);
    else
        rating = item.rating;
    if (rating && !rating->isEmpty() && *rating != u"0" && *rating != u"0.0")
        facts << QStringLiteral("★ ") + *rating;
    if (info && info->certification && !info->certification->isEmpty()) facts << *info->certification;
    if (item.kind == MediaKind::series) facts << QStringLiteral("Series");
    return facts;
}

QList<SheetEntry> peekButtons(const PeekFacts &f) {
    QList<SheetEntry> out;
    if (f.series) {
        out << entry("episodes", tr(QStringLiteral("Episodes")), QString(), "list", true);
    } else {
        QString label;
        // watched matters only when there is no resume point. With autoResume, 725 s reads "Resume
        // 12:05".
        if (!f.resume)
            label = f.watched ? tr(QStringLiteral("Watch again")) : tr(QStringLiteral("Play"));
        else if (f.autoResume)
            label = QStringLiteral("Resume ") + clockText(*f.resume);
        else
            label = tr(QStringLiteral("Play from start"));
        out << entry("play", label, QString(), "play_arrow", true);
        out << entry("details", tr(QStringLiteral("Full details")), QString(), "info_outline", true);
    }
    out << entry("mylist", f.favourite ? tr(QStringLiteral("In My list")) : tr(QStringLiteral("My list")),
                 QString(), f.favourite ? "favorite" : "favorite_border");
    if (!f.series)
        out << entry("watched",
                     f.watched ? tr(QStringLiteral("Mark not watched")) : tr(QStringLiteral("Mark watched")),
                     QString(), f.watched ? "visibility_off" : "check_circle");
    // The mylist row is always appended, so out is never empty here.
    out.first().focus = true;
    return out;
}

QString initials(const QString &name) {
    // Splitting on runs of whitespace with empty parts skipped means "anna de la cruz" gives "AC"
    // and a single word gives one letter. left(1) takes one UTF-16 unit.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("?");
    QString out = parts.first().left(1);
    if (parts.size() >= 2) out += parts.last().left(1);
    return out.toUpper();
}

QList<std::pair<QString, QString>> shownFacts(const QList<std::pair<QString, std::optional<QString>>> &rows) {
    QList<std::pair<QString, QString>> out;
    for (const auto &[label, value] : rows)
        if (value && !value->trimmed().isEmpty()) out.append({label, *value});
    return out;
}

} // namespace kv::sheets
