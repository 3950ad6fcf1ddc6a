/*
 * Implements the channel page's time and guide rules: times are written on a 12-hour clock, the
 * day's programmes are filtered from the full guide, and the now and next programmes are found by
 * linear scans over that filtered day.
 */
#include "channel_rules.h"

#include "l10n/l10n.h"
#include "library/channel_merge.h"

#include <QDateTime>

namespace kv::channel {

namespace {

QString twelveHour(const QTime &t) {
    // Hours 0 and 12 both show as 12; 00:05 gives "12:05 AM" and 13:07 gives "1:07 PM".
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h) + u':' + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
           (t.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

} // namespace

QString clockTime(qint64 ms) {
    return twelveHour(QDateTime::fromMSecsSinceEpoch(ms).time());
}

QString clockTime(qint64 ms, const QTimeZone &zone) {
    return twelveHour(QDateTime::fromMSecsSinceEpoch(ms, zone).time());
}

ProgrammeList dayProgrammes(const ProgrammeList &all, qint64 now) {
    ProgrammeList out;
    for (const Programme &p : all) {
        // Any overlap with the window counts, so a programme that began long ago but stops within
        // the last 3 hours stays; the cut at kDayMax keeps the guide's order.
        if (p.stop > now - kDayBackMs && p.start < now + kDayAheadMs) {
            out << p;
            if (out.size() == kDayMax) break;
        }
    }
    return out;
}

int currentIndex(const ProgrammeList &day, qint64 now) {
    for (int i = 0; i < day.size(); ++i)
        if (day[i].start <= now && day[i].stop > now) return i;
    return -1;
}

int nextIndex(const ProgrammeList &day, qint64 now) {
    for (int i = 0; i < day.size(); ++i)
        if (day[i].start > now) return i;
    return -1;
}

std::optional<QString> qualityLabel(const QString &name) {
    switch (channelQuality(name)) {
    case 0:
        return QStringLiteral("SD");
    case 2:
        return QStringLiteral("HD");
    case 3:
        return kv::tr(QStringLiteral("Full HD"));
    case 4:
        return QStringLiteral("4K");
    default:
        return std::nullopt;
    }
}

} // namespace kv::channel
