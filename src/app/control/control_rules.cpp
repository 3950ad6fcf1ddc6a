/*
 * The control room's view-free rules as plain functions of their arguments: the current time
 * always comes in as a parameter, so results depend only on the values given.
 */
#include "control_rules.h"

#include <algorithm>

namespace kv::control {

QString timeLeft(qint64 stopMs, qint64 nowMs) {
    // Dividing first truncates, so 90 s gives 1 → "1 min left" and 3,725,000 ms gives 62 → "1h 2m
    // left"; a stop already past gives zero or a negative count, which reads "ending".
    const qint64 minutes = (stopMs - nowMs) / 60'000; // cut toward zero
    if (minutes < 1) return QStringLiteral("ending");
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min left");
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) +
           QStringLiteral("m left");
}

double progress(qint64 startMs, qint64 stopMs, qint64 nowMs) {
    // Both spans are cut to whole seconds before dividing, so a now before the start gives a
    // negative share that the clamp turns into 0.
    const qint64 length = (stopMs - startMs) / 1000;
    if (length < 1) return 0;
    const qint64 elapsed = (nowMs - startMs) / 1000;
    return std::clamp(double(elapsed) / double(length), 0.0, 1.0);
}

int runningIndex(const QList<EpgEntry> &entries, qint64 nowMs) {
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).isNow(nowMs)) return int(i);
    return -1;
}

QList<int> nextIndexes(const QList<EpgEntry> &entries, qint64 nowMs, int count) {
    QList<int> out;
    // The loop stops once `count` indexes are found; entries are taken in list order, not sorted
    // by start, and a count of 0 or less yields an empty list.
    for (qsizetype i = 0; i < entries.size() && out.size() < count; ++i)
        if (entries.at(i).start > nowMs) out << int(i);
    return out;
}

QString vodText(const std::optional<QString> &rating, const std::optional<QString> &plot) {
    QStringList parts;
    if (rating && !rating->isEmpty() && *rating != u"0") parts << QStringLiteral("\u2605 ") + *rating;
    if (plot && !plot->isEmpty()) parts << *plot;
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace kv::control
