/*
 * Keeps an on-disk journal of each playback session, so that a session that never ended can be
 * reported at the next start. init or initIn must run first. It moves a leftover session file into
 * the last log and keeps its text as a pending report. begin truncates and opens the session file,
 * and mark and log append to it while it is open. end copies the session to the last log and
 * deletes it. All of them share one static Journal.
 */
#include "playback/crash_journal.h"
#include "system/private_files.h"
#include "util/clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kv {

std::optional<CrashReport> CrashGuard::pendingReport;

namespace {

// begin, end and lastLog do nothing while sessionFile is empty, and mark and log need open, which
// only begin sets.
struct Journal {
    QString sessionFile;  // empty: the journal is off
    QString lastFile;
    qint64 written = 0;
    bool open = false;
};

Journal &journal() {
    static Journal j;
    return j;
}

QString now() { return clock().now().toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz")); }

bool writeText(const QString &path, const QString &text, bool truncate) {
    QFile f(path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
    // The user's alone, also a file made by an older version.
    if (!f.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text.toUtf8();
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    return ok;
}

std::optional<QString> readText(const QString &path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

void write(const QString &text, bool capped, bool truncate) {
    Journal &j = journal();
    if (j.sessionFile.isEmpty()) return;
    // Only log lines are capped, and the check comes before writing, so the file can run one line
    // past kLogCap; written counts UTF-16 units, not bytes.
    if (capped && j.written > CrashGuard::kLogCap) return;
    const QString line = QLatin1Char('[') + now() + QStringLiteral("] ") + text + QLatin1Char('\n');
    if (!writeText(j.sessionFile, line, truncate)) return;
    j.written = truncate ? line.size() : j.written + line.size();
}

} // namespace

void CrashGuard::init() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) {
        Journal &j = journal();
        j = Journal{};
        pendingReport.reset();
        return;
    }
    initIn(dir);
}

void CrashGuard::initIn(const QString &folder) {
    Journal &j = journal();
    j = Journal{};
    pendingReport.reset();
    // Every early return below leaves sessionFile empty. So a folder that cannot be made, or a
    // leftover session that cannot be read, copied or removed, turns the journal off for this run.
    if (!makePrivateFolder(folder)) return;
    const QString session = folder + QStringLiteral("/playback.session");
    const QString last = folder + QStringLiteral("/last_playback.log");
    if (QFile::exists(session)) {
        const std::optional<QString> text = readText(session);
        if (!text || !writeText(last, *text, true) || !QFile::remove(session)) return;
        // A leftover that is empty or only white space is still copied and removed but raises no
        // report.
        if (!text->trimmed().isEmpty()) pendingReport = CrashReport{*text};
    }
    j.sessionFile = session;
    j.lastFile = last;
}

void CrashGuard::begin(const QString &label) {
    Journal &j = journal();
    if (j.sessionFile.isEmpty()) return;
    j.open = true;
    // Truncating starts each session's file afresh; begin's own line is uncapped and resets
    // written to its length.
    write(QStringLiteral("step begin ") + label, false, true);
}

void CrashGuard::mark(const QString &step) {
    if (!journal().open) return;
    write(QStringLiteral("step ") + step, false, false);
}

void CrashGuard::log(const QString &text) {
    if (!journal().open) return;
    write(QStringLiteral("log ") + text, true, false);
}

void CrashGuard::end() {
    Journal &j = journal();
    if (j.sessionFile.isEmpty()) return;
    j.open = false;
    if (!QFile::exists(j.sessionFile)) return;
    const std::optional<QString> text = readText(j.sessionFile);
    if (!text || !writeText(j.lastFile, *text, true)) return;
    QFile::remove(j.sessionFile);
}

QString CrashGuard::lastLog() {
    const Journal &j = journal();
    if (j.sessionFile.isEmpty()) return {};
    // An unended session's file is preferred over the last finished one.
    if (QFile::exists(j.sessionFile)) return readText(j.sessionFile).value_or(QString());
    if (QFile::exists(j.lastFile)) return readText(j.lastFile).value_or(QString());
    return {};
}

std::optional<CrashReport> CrashGuard::takePendingReport() {
    std::optional<CrashReport> r = std::move(pendingReport);
    pendingReport.reset();
    return r;
}

bool CrashGuard::isOn() { return !journal().sessionFile.isEmpty(); }
bool CrashGuard::sessionOpen() { return journal().open; }

QString CrashReport::lastStep() const {
    // Only the last matching line counts, and the step is the word after "step ": a line
    // "[12:00:00.000] step begin Film" gives "begin".
    static const QRegularExpression step(QStringLiteral("^\\[[^\\]]*\\] step (\\S+)"));
    QString found = QStringLiteral("unknown");
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const auto m = step.match(line);
        if (m.hasMatch()) found = m.captured(1);
    }
    return found;
}

bool CrashReport::duringStartup() const {
    const QString s = lastStep();
    return s == QLatin1String("begin") || s == QLatin1String("props") || s == QLatin1String("open") ||
           s == QLatin1String("opened");
}

QString CrashReport::tail() const {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    const QStringList lines = text.left(end).split(QLatin1Char('\n'));
    // Keeps at most the last 14 lines, after dropping trailing white space so that a closing
    // newline does not count as an empty line.
    const qsizetype from = lines.size() > 14 ? lines.size() - 14 : 0;
    return lines.mid(from).join(QLatin1Char('\n'));
}

} // namespace kv
