#pragma once
// The preferences store: a typed key-value store (text, text list, integer, real, boolean) kept
// as one JSON object in a file that only the user can read. Readers see every change at once;
// the file is rewritten in the background, always to a temporary name that is then renamed over
// the old file, so a failed or interrupted write never leaves a half file behind.
//
// The copy in memory is the authority: a write that fails (a full disk, a folder that cannot be
// written) is tried again at the next change, a little later on its own, and at quit; a failure that
// lasts past a retry is announced once through saveTrouble(). Reloading the file and writing it
// are one ordered sequence: a reload runs only once every change made before it is on disk, and
// never while changes are unwritten.
//
// Everything read back is outside input: a value of another type than the one asked for reads
// as absent. A file that is not a JSON object (truncated, damaged, not JSON at all) is copied
// aside as "<file>.bad-<time>" and the store starts empty; so is one nested deeper than
// kMaxJsonDepth. Temporary copies left behind by an interrupted write are removed when the file is
// read. The file is the user's alone (0600) and so is its folder (0700).
#include "util/json.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <coroutine>
#include <optional>
#include <vector>

namespace kv {

class PrefsStore : public QObject {
    Q_OBJECT
public:
    // Opens the store kept in the given file and reads it at once.
    explicit PrefsStore(QString filePath, QObject *parent = nullptr);
    // Waits for a write in progress and writes what is still pending.
    ~PrefsStore() override;

    // The file of the process-wide store: "preferences.json" in the user's configuration folder.
    static QString defaultPath();
    // The process-wide store, opened on first use; it lives until the process ends and writes
    // what is pending when the application object goes away.
    static PrefsStore &instance();

    const QString &filePath() const { return m_path; }
    // Where the last load put a copy of a damaged file; empty when the file was sound.
    const QString &badCopyPath() const { return m_badCopy; }

    bool contains(const QString &key) const;
    QStringList keys() const;
    // The stored value whatever its type.
    std::optional<Json> value(const QString &key) const;

    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // Only a whole number reads as an integer.
    std::optional<qint64> getInt(const QString &key) const;
    // Any number reads as a real.
    std::optional<double> getDouble(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setBool(const QString &key, bool value);
    // Stores a JSON value as it is (used by writers that copy values between stores).
    void setValue(const QString &key, const Json &value);
    void remove(const QString &key);
    void clear();

    // Completes when every change made before the call is on disk (true), or when a write that
    // covered them failed (false; the changes stay in memory and are written later).
    QCoro::Task<bool> flush();
    // Writes every change made so far (also those made while it waits), then reads the file again.
    // When a write fails the file is not read: the copy in memory stays. False in that case.
    QCoro::Task<bool> reload();
    // Writes what is pending now, on the calling thread.
    bool flushNow();

    // The sentence of the last failed write or read; empty when the last one worked.
    const QString &lastError() const { return m_lastError; }
    // The plain-words notice of a failure that lasted past a retry; empty once a write worked.
    const QString &saveTrouble() const { return m_trouble; }
    // How long after a failed write it is tried again when nothing changes (default 10 s).
    void setRetryDelay(std::chrono::milliseconds delay) { m_retry.setInterval(delay); }

Q_SIGNALS:
    // A background write finished (successfully or not).
    void writeFinished(bool ok);
    // saveTrouble() changed: emitted once when a failure lasts, and once when writing works again.
    void saveTroubleChanged();

private:
    struct WriteResult {
        quint64 generation = 0;
        QString error;
    };

    void load();
    void touched();
    void startWrite();
    void writeDone();
    void wrote(quint64 generation, const QString &error);
    void removeStaleCopies() const;
    void wakeWaiters();

    // Suspends the caller until the next write finishes (or the store goes away).
    struct NextWrite {
        PrefsStore *store;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { store->m_waiters.push_back(h); }
        void await_resume() const noexcept {}
    };
    static QString writeFile(const QString &path, const QByteArray &bytes);

    QString m_path;
    QString m_badCopy;
    Json m_data = Json::object();
    quint64 m_generation = 0; // counts changes
    quint64 m_written = 0;    // the change count that the file reflects
    quint64 m_attempted = 0;  // the change count of the last finished write, failed or not
    int m_failures = 0;       // failed writes in a row
    bool m_scheduled = false;
    bool m_closing = false; // the destructor runs
    bool m_lastWriteOk = true;
    QString m_lastError;
    QString m_trouble;
    QTimer m_retry;
    std::vector<std::coroutine_handle<>> m_waiters; // flush() calls waiting for a write
    QFutureWatcher<WriteResult> m_watcher;
};

} // namespace kv
