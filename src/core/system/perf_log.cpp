/*
 * Keeps the start-up stopwatch, the marks and the facts in one function-local static Data, so all
 * the static methods share it, and start resets it. Marks are stored once per label, facts are
 * overwritten, and report sorts the marks by time.
 */
#include "system/perf_log.h"

#include "util/log.h"

#include <algorithm>

namespace kv {

PerfLog::Data &PerfLog::data() {
    static Data d;
    return d;
}

void PerfLog::start() {
    Data &d = data();
    d.marks.clear();
    d.facts.clear();
    d.watch.start();
}

qint64 PerfLog::elapsed() {
    const Data &d = data();
    // Before start has run the timer is invalid, and every elapsed reading is 0.
    return d.watch.isValid() ? d.watch.elapsed() : 0;
}

qint64 PerfLog::mark(const QString &label) {
    Data &d = data();
    // A repeated label gives back its first time and is neither stored again nor logged again.
    if (const qint64 *v = d.marks.find(label)) return *v;
    const qint64 ms = elapsed();
    d.marks.insert(label, ms);
    qCInfo(lcPerf).noquote() << label + u": " + QString::number(ms) + u" ms after start";
    return ms;
}

QString PerfLog::fact(const QString &label, const QString &value) {
    data().facts.insert(label, value);
    qCInfo(lcPerf).noquote() << label + u": " + value;
    return value;
}

QStringList PerfLog::report() {
    const Data &d = data();
    QList<std::pair<QString, qint64>> marks(d.marks.begin(), d.marks.end());
    // stable_sort keeps the insertion order among marks with equal times, e.g. two marks both at
    // 12 ms stay in the order they were made.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    QStringList lines;
    for (const auto &[label, ms] : marks)
        lines << label + u": " + QString::number(ms) + u" ms after start";
    for (const auto &[label, text] : d.facts)
        lines << label + u": " + text;
    return lines;
}

} // namespace kv
