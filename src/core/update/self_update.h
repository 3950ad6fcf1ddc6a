#pragma once
// The self-update: turns a release of the release check into an installed new version. It picks
// the asset that fits the running platform, downloads it into a private folder with progress,
// cancel and an inactivity limit, checks its size, SHA-256 and signature, and installs it.
//
// Only a self-contained install updates itself: the folder made by the project's tarball
// (`make dist`), holding the marker file ".kestrovane-self-contained" and owned by the user. Its
// layout is <folder>/bin/kestrovane and <folder>/share/…; the tarball's single top folder holds the
// same. Anything else (a Debian package, a prefix install under /usr or /opt) is updated by
// whatever installed it, and the update dialog says so.
//
// Installing writes a shell script beside the download and starts it detached, then the
// application flushes its preferences and quits through its event loop. The script:
//   1. waits for the application's process to end (at most a time limit; if it is still running
//      then, nothing is changed);
//   2. checks the archive's SHA-256 again, and that no member is absolute or climbs with "..";
//   3. unpacks it into a new sibling folder of the install and checks the unpacked tree (one top
//      folder, the executable, the marker);
//   4. swaps by rename: the install becomes "<folder>.previous" (an older one is removed), the
//      unpacked tree takes its place;
//   5. writes the status file and starts the new version; when that exits with an error within
//      three seconds the previous version is put back.
// When any step fails, the install is left (or put back) as it was, the old version is started
// again, and the status file says why. The next start reads the status file
// (SelfUpdate::takeOutcome) and tells the user.
#include "update/update_check.h"
#include "util/error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace kv {

class HttpClient;

// The platform an update is for.
enum class UpdateTarget { Android, Windows, Linux, Macos };

// The cancel token of one download. Copies share one state; cancel() cannot be undone and ends a
// running download at once.
class UpdateCancel {
public:
    UpdateCancel();
    void cancel();
    bool cancelled() const;
    // Called once by cancel(); the download sets it while it runs (empty: none).
    void setOnCancel(std::function<void()> hook);

private:
    struct State;
    std::shared_ptr<State> d;
};

// The error that ends a cancelled download.
class UpdateCancelled : public AppError {
public:
    UpdateCancelled() : AppError(QStringLiteral("Cancelled")) {}
};

// A failed download or install; the text is the sentence shown after "The update did not
// install."
class UpdateError : public AppError {
public:
    using AppError::AppError;
};

// The asset of `assets` that fits `target` (`abis`: the device's ABIs, most preferred first; only
// used for Android). None when none fits.
std::optional<UpdateAsset> pickAsset(const QList<UpdateAsset> &assets, UpdateTarget target,
                                     const QStringList &abis = {});

struct DownloadOptions {
    std::shared_ptr<HttpClient> client;          // null: a client of the download's own
    ReleaseKey key = ReleaseKey::builtIn();       // the release files' signing key
    std::chrono::milliseconds idleLimit{30000};   // the longest wait without data
    std::chrono::milliseconds headLimit{30000};   // until the answer's head
};

using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// Downloads `asset` (which must carry a digest and a signature address) into `folder` (created as
// a private folder), calling `onProgress` after every piece. Gives the path of the verified file.
// Raises UpdateCancelled, UpdateError (status, size, checksum, signature, folder) or the client's
// HttpError. No ".part" file is left behind by a failure.
QCoro::Task<QString> downloadUpdate(UpdateAsset asset, UpdateCancel cancel, QString folder,
                                    DownloadProgress onProgress, DownloadOptions options = {});

// Creates `path` with missing parents; the last folder is made only the user can enter (0700),
// without following a link. Raises UpdateError when it is a link, not a folder, or another user's.
void prepareUpdateFolder(const QString &path);
// Writes `bytes` to a new file `path` (an existing file or link of that name is removed first;
// the file is created exclusively, readable by the user alone). Raises UpdateError.
void writePrivateFile(const QString &path, const QByteArray &bytes);

// The self-contained install a program runs from.
struct Installation {
    QString folder;      // the install folder, holding the marker
    QString executable;  // the program inside it
    QString version;     // the marker's "version=" line; empty when it has none

    static QString markerName(); // ".kestrovane-self-contained"
    // The install holding the program at `executablePath` (resolved, in <folder>/bin/): none
    // unless the folder has the marker (a plain file) and belongs to the user.
    static std::optional<Installation> of(const QString &executablePath);
};

// What the install script left for the next start.
struct UpdateOutcome {
    bool updated = false;
    QString version;     // the version that was to be installed
    QString reason;      // failed: "wait", "checksum", "archive", "members", "layout", "swap", "start"
    // The sentence to show the user.
    QString text() const;
};

// The values of the install script.
struct LinuxUpdateScript {
    QString archive;      // the verified download
    QString digest;       // its SHA-256, lower-case hexadecimal
    QString folder;       // the install folder
    QString executable;   // the program inside it
    QString statusFile;   // where the outcome is written
    QString version;      // the version being installed
    qint64 pid = 0;       // the process to wait for
    int waitSeconds = 60; // how long to wait for it

    QString text() const;
};

// Quotes a text for a POSIX shell: single quotes, an inner ' written as '\''.
QString shq(const QString &text);

// Where and how the running application updates; UpdateHost::current() describes this process,
// tests make their own.
struct UpdateHost {
    std::optional<Installation> installation; // none: this install is not updated from inside
    QString downloadDir;   // the private folder of downloads, the script and the status file
    qint64 pid = 0;
    QString shell = QStringLiteral("sh");
    std::chrono::milliseconds quitDelay{400};
    // Flushes the preferences and quits through the event loop; the default does exactly that.
    std::function<void()> quit;
    // Starts the script detached; the default uses QProcess::startDetached. False when it could
    // not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> start;

    static UpdateHost current();
    // The running application's private folder of downloads (what current() puts in downloadDir).
    static QString defaultDownloadDir();

    // The platform's target when this install can update itself; none otherwise.
    std::optional<UpdateTarget> target() const;
    QString statusFile() const;
};

class SelfUpdate {
public:
    // Installs the verified `file` of `asset` (version `version`): writes and starts the script,
    // then quits `host.quitDelay` later. Returns at once after the script started. Raises
    // UpdateError (folder not writable, script not written or started, no target).
    static QCoro::Task<void> install(QString file, UpdateAsset asset, QString version, UpdateHost host);

    // The outcome the last install left, removed from disk so that it is told once; none when
    // there is none (or it cannot be read).
    static std::optional<UpdateOutcome> takeOutcome(const UpdateHost &host);
    // The same for the running application, without looking at its install.
    static std::optional<UpdateOutcome> takeOutcome();
};

} // namespace kv
