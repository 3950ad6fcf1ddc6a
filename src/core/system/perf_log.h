#pragma once
// How long start-up and library loading take, kept in memory for the diagnostics text. Each mark
// and fact is also written, as it is recorded, through the logging category "kv.perf" (off unless
// a rule such as QT_LOGGING_RULES="kv.perf=true" turns it on).
#include "util/ordered_map.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

namespace kv {

class PerfLog {
public:
    // Clears marks and facts and restarts the stopwatch; called first thing at start-up.
    static void start();
    // Records the elapsed milliseconds under the label the first time only; gives the stored value.
    static qint64 mark(const QString &label);
    // Stores a fact, replacing an earlier one; gives the text.
    static QString fact(const QString &label, const QString &value);
    // Runs and awaits the job, then records "<ms> ms" under the label, also when the job fails.
    template <typename T, typename Job> static QCoro::Task<T> time(QString label, Job job);
    // The marks by time, then the facts in the order they were first stored.
    static QStringList report();

    static qint64 elapsed();

private:
    struct Data {
        QElapsedTimer watch;
        OrderedMap<QString, qint64> marks;
        OrderedMap<QString, QString> facts;
    };
    static Data &data();
};

template <typename T, typename Job> QCoro::Task<T> PerfLog::time(QString label, Job job) {
    QElapsedTimer t;
    t.start();
    auto record = [&] { PerfLog::fact(label, QString::number(t.elapsed()) + u" ms"); };
    try {
        T result = co_await job();
        record();
        co_return result;
    } catch (...) {
        record();
        throw;
    }
}

} // namespace kv
