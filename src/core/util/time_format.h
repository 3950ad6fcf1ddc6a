#pragma once
// The one way every screen writes a time of day.
#include <QDateTime>
#include <QString>

namespace kv {

// A time of day in local time: "09:07" with use24h, else "9:07 AM" / "12:30 PM".
QString fmtTime(const QDateTime &time, bool use24h);
QString fmtTime(qint64 epochMs, bool use24h);

} // namespace kv
