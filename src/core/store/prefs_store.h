#pragma once
// The preferences store: a typed key-value store (text, text list, integer, real, boolean) kept
// as one JSON object in a file that only the user can read. Readers see every change at once;
// the file is rewritten in the background, always to a temporary name that is then renamed over
// the old file, so a failed or interrupted write never leaves a half file behind.
//
// Everything read back is outside input: a value of another type than the one asked for reads
// as absent. A file that is not a JSON object (truncated, damaged, not JSON at all) is copied
// aside as "<file>.bad-<time>" and the store starts empty.
#include "util/json.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>
#include <optional>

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

    // Completes when every change made before the call is on disk (or its write failed); true
    // when the last write succeeded.
    QCoro::Task<bool> flush();
    // Waits for pending writes, then reads the file again.
    QCoro::Task<> reload();
    // Writes what is pending now, on the calling thread.
    bool flushNow();

    // The sentence of the last failed write or read; empty when the last one worked.
    const QString &lastError() const { return m_lastError; }

Q_SIGNALS:
    // A background write finished (successfully or not).
    void writeFinished(bool ok);

private:
    struct WriteResult {
        quint64 generation = 0;
        QString error;
    };

    void load();
    void touched();
    void startWrite();
    void writeDone();
    static QString writeFile(const QString &path, const QByteArray &bytes);

    QString m_path;
    QString m_badCopy;
    Json m_data = Json::object();
    quint64 m_generation = 0;   // counts changes
    quint64 m_written = 0;      // the change count that the file reflects
    bool m_scheduled = false;
    bool m_lastWriteOk = true;
    QString m_lastError;
    QFutureWatcher<WriteResult> m_watcher;
};

} // namespace kv
