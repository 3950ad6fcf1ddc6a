#pragma once
// Calendar arithmetic on wall-clock fields, without time zones: for texts that carry their own
// offset (guides, provider clocks).
#include <QtGlobal>

namespace kv {

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr qint64 daysFromCivil(qint64 y, qint64 m, qint64 d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Seconds since the epoch of wall-clock fields read as UTC; out-of-range fields roll over as
// calendar arithmetic does (month 13 is January of the next year, day 0 the last of the month before).
constexpr qint64 utcSeconds(qint64 y, qint64 mo, qint64 d, qint64 h, qint64 mi, qint64 s) {
    qint64 m0 = mo - 1;
    const qint64 carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    y += carry;
    m0 -= carry * 12;
    return ((daysFromCivil(y, m0 + 1, 1) + d - 1) * 24 + h) * 3600 + mi * 60 + s;
}

} // namespace kv
