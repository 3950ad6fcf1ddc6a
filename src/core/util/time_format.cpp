/*
 * Writes a moment's local time of day: minutes padded to two digits, then either a zero-padded
 * 24-hour hour or a 12-hour hour followed by AM or PM.
 */
#include "util/time_format.h"

#include <QTime>

namespace kv {

QString fmtTime(const QDateTime &time, bool use24h) {
    const QTime t = time.toLocalTime().time();
    const QString mm = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (use24h) return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(mm);
    // Hour 0 reads as 12 and hour 13 as 1, so 00:05 gives "12:05 AM" and 13:40 gives "1:40 PM".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(mm, t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString fmtTime(qint64 epochMs, bool use24h) {
    return fmtTime(QDateTime::fromMSecsSinceEpoch(epochMs), use24h);
}

} // namespace kv
