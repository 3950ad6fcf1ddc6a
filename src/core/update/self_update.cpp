/*
 * Downloads, verifies and installs an update of a self-contained Linux install. downloadUpdate
 * fetches the signature, streams the archive into a private ".part" file, checks its size, SHA-256
 * digest and signature, then renames it into place. SelfUpdate::install writes a shell script,
 * starts it and schedules the quit. The script waits for this process to end, unpacks the archive
 * beside the install, swaps the folders and restarts the program, recording the result in a status
 * file. takeOutcome reads and deletes that file at the next start.
 */
#include "update/self_update.h"

#include "l10n/l10n.h"
#include "net/http_client.h"
#include "store/prefs_store.h"
#include "system/private_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

QString sysError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// Keeps the text after the last slash or backslash, so "a\b/c.zip" gives "c.zip" and a name ending
// in a slash gives an empty text.
QString lastComponent(const QString &name) {
    QString n = name;
    n.replace(u'\\', u'/');
    const qsizetype slash = n.lastIndexOf(u'/');
    return slash >= 0 ? n.mid(slash + 1) : n;
}

// The SHA-256 of a file read in pieces, lower-case hexadecimal; empty when it cannot be read.
QString fileSha256(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure gives an empty text, which never equals the non-empty digest that
    // downloadUpdate requires.
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

// A file descriptor opened for a new file, closed when it goes.
struct NewFile {
    int fd = -1;
    ~NewFile() {
        if (fd >= 0) ::close(fd);
    }
};

int openExclusive(const QString &path) {
    const QByteArray p = nativePath(path);
    // The entry is unlinked first so O_EXCL can succeed; if a name reappears between the unlink
    // and the open, open fails instead of reusing it, and O_NOFOLLOW keeps it from writing through
    // a link.
    if (::unlink(p.constData()) != 0 && errno != ENOENT)
        throw UpdateError(QStringLiteral("Could not replace %1: %2").arg(path, sysError(errno)));
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw UpdateError(QStringLiteral("Could not create %1: %2").arg(path, sysError(errno)));
    return fd;
}

void writeAll(int fd, const char *data, qsizetype size, const QString &path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            // A write interrupted by a signal is retried; after a short write, data and size
            // advance until every byte is out.
            if (errno == EINTR) continue;
            throw UpdateError(QStringLiteral("Could not write %1: %2").arg(path, sysError(errno)));
        }
        data += n;
        size -= n;
    }
}

qint64 contentLength(const RawHeaders &headers) {
    for (const auto &[name, value] : headers)
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 n = value.trimmed().toLongLong(&ok);
            // A missing, unparsable or negative Content-Length gives -1, which callers read as
            // unknown.
            return ok && n >= 0 ? n : -1;
        }
    return -1;
}

QString cutShort(qint64 received, qint64 size) {
    return QStringLiteral("The download was cut short (%1 of %2 bytes). Try again.").arg(received).arg(size);
}

// Removes the ".part" file unless disarmed.
struct PartGuard {
    QString path;
    bool armed = true;
    ~PartGuard() {
        if (armed) QFile::remove(path);
    }
};

// Clears the cancel hook of a download when it ends.
struct CancelHook {
    UpdateCancel cancel;
    // Runs on every exit path of downloadUpdate, so the hook that aborts the stream does not
    // outlive the stream it points at.
    ~CancelHook() { cancel.setOnCancel({}); }
};

} // namespace

// --- Cancel token ---

struct UpdateCancel::State {
    bool cancelled = false;
    std::function<void()> hook;
};

// Copies share the state through d, so a cancel on one copy is seen by all of them.
UpdateCancel::UpdateCancel() : d(std::make_shared<State>()) {}

void UpdateCancel::cancel() {
    if (d->cancelled) return;
    d->cancelled = true;
    // The hook is taken out before it runs, and the early return above makes it run at most once.
    if (auto hook = std::exchange(d->hook, {})) hook();
}

bool UpdateCancel::cancelled() const { return d->cancelled; }

// A hook installed after cancel() has run is never called, so callers check cancelled() right
// after installing one.
void UpdateCancel::setOnCancel(std::function<void()> hook) { d->hook = std::move(hook); }

// --- Choosing ---

std::optional<UpdateAsset> pickAsset(const QList<UpdateAsset> &assets, UpdateTarget target,
                                     const QStringList &abis) {
    auto endingIn = [&](QLatin1String suffix) -> std::optional<UpdateAsset> {
        for (const UpdateAsset &a : assets)
            if (a.name.toLower().endsWith(suffix)) return a;
        return std::nullopt;
    };
    // Desktop targets take the first asset whose lower-cased name ends in the target's suffix.
    switch (target) {
    case UpdateTarget::Macos: return endingIn(QLatin1String("-macos.zip"));
    case UpdateTarget::Linux: return endingIn(QLatin1String("-linux-x64.tar.gz"));
    case UpdateTarget::Windows: return endingIn(QLatin1String("-windows-x64.zip"));
    case UpdateTarget::Android: break;
    }
    QList<UpdateAsset> apks;
    for (const UpdateAsset &a : assets)
        if (a.name.toLower().endsWith(QLatin1String(".apk"))) apks.append(a);
    // ABIs are tried in the caller's order, e.g. abis [arm64-v8a, armeabi-v7a] pick
    // "app-arm64-v8a.apk" even when "app-armeabi-v7a.apk" is listed first.
    for (const QString &abi : abis) {
        const QString suffix = u'-' + abi.toLower() + QStringLiteral(".apk");
        for (const UpdateAsset &a : apks)
            if (a.name.toLower().endsWith(suffix)) return a;
    }
    // Without an ABI match a universal APK is taken, then a lone APK of any name; with several
    // other APKs the result is nothing.
    for (const UpdateAsset &a : apks)
        if (a.name.toLower().contains(QLatin1String("universal"))) return a;
    if (apks.size() == 1) return apks.first();
    return std::nullopt;
}

// --- Private files ---

void prepareUpdateFolder(const QString &path) {
    const QString parent = QFileInfo(path).absolutePath();
    // Only the parent chain is made here; the update folder itself is made or set to 0700 by
    // openPrivateFolder, which refuses a link or a folder of another user.
    if (!QDir().mkpath(parent)) throw UpdateError(QStringLiteral("Could not create the folder %1.").arg(parent));
    QString why;
    const int fd = openPrivateFolder(path, PrivateFolder::makeOrMend, &why);
    if (fd < 0) throw UpdateError(QStringLiteral("The folder %1 cannot be used for updates: %2").arg(path, why));
    ::close(fd);
}

void writePrivateFile(const QString &path, const QByteArray &bytes) {
    NewFile f{openExclusive(path)};
    writeAll(f.fd, bytes.constData(), bytes.size(), path);
    // fsync runs before NewFile closes the descriptor, so the bytes are on disk when the function
    // returns.
    if (::fsync(f.fd) != 0)
        throw UpdateError(QStringLiteral("Could not write %1: %2").arg(path, sysError(errno)));
}

// --- Downloading ---

QCoro::Task<QString> downloadUpdate(UpdateAsset asset, UpdateCancel cancel, QString folder,
                                    DownloadProgress onProgress, DownloadOptions options) {
    // Both checks at the end need a digest and a signature, so an asset without them is refused
    // before anything is fetched.
    if (!asset.digest || asset.digest->isEmpty() || !asset.signatureUrl)
        throw UpdateError(tr(QStringLiteral("This release has no download for this device yet.")));
    const QString name = lastComponent(asset.name);
    // Only the last component of the asset's name is used, and an empty name, "." or ".." is
    // refused, so the file lands directly inside folder.
    if (name.isEmpty() || name == u"." || name == u"..")
        throw UpdateError(tr(QStringLiteral("This release has no download for this device yet.")));
    prepareUpdateFolder(folder);
    const QString target = folder + u'/' + name;
    const QString part = target + QStringLiteral(".part");
    // An earlier download of the same name is removed before the new one starts.
    QFile::remove(target);

    std::shared_ptr<HttpClient> client = options.client ? options.client : std::make_shared<HttpClient>();
    // The hook clears the cancel callback when the coroutine ends, however it ends.
    CancelHook hook{cancel};
    if (cancel.cancelled()) throw UpdateCancelled();

    // The signature first: it is small, and a release without a valid one is not downloaded.
    HttpRequest sigRequest;
    sigRequest.url = QUrl(*asset.signatureUrl);
    sigRequest.headers.set("Accept", "application/octet-stream");
    sigRequest.headTimeout = options.headLimit;
    sigRequest.idleTimeout = options.idleLimit;
    sigRequest.maxBodyBytes = 4096;
    const HttpResponse sig = co_await client->fetch(sigRequest);
    if (cancel.cancelled()) throw UpdateCancelled();
    if (sig.status != 200) throw UpdateError(QStringLiteral("The download failed (%1).").arg(sig.status));

    HttpRequest request;
    request.url = QUrl(asset.downloadUrl);
    request.headers.set("Accept", "application/octet-stream");
    request.headTimeout = options.headLimit;
    request.idleTimeout = options.idleLimit;
    // Room past the published size, so that a longer answer is told as such rather than cut off.
    if (asset.size > 0) request.maxBodyBytes = asset.size + (qint64(1) << 20);
    std::unique_ptr<HttpStream> stream = co_await client->open(request);
    HttpStream *raw = stream.get();
    // From here a cancel aborts the open stream; the check below catches a cancel that came while
    // open was awaited.
    cancel.setOnCancel([raw] { raw->abort(); });
    if (cancel.cancelled()) throw UpdateCancelled();
    if (stream->status() != 200)
        throw UpdateError(QStringLiteral("The download failed (%1).").arg(stream->status()));

    const qint64 length = contentLength(stream->headers());
    // Progress totals use the server's length when it is given, else the published size.
    const qint64 total = length >= 0 ? length : asset.size;
    // A declared length larger than the published size fails before anything is written.
    if (asset.size > 0 && length > asset.size) throw UpdateError(cutShort(length, asset.size));

    PartGuard guard{part};
    NewFile file{openExclusive(part)};
    qint64 received = 0;
    for (;;) {
        QByteArray chunk;
        try {
            chunk = co_await stream->nextChunk();
        } catch (const HttpError &) {
            // An HTTP error caused by the abort in the cancel hook is reported as a cancel
            // instead.
            if (cancel.cancelled()) throw UpdateCancelled();
            throw;
        }
        if (cancel.cancelled()) throw UpdateCancelled();
        // An empty chunk marks the end of the body.
        if (chunk.isEmpty()) break;
        writeAll(file.fd, chunk.constData(), chunk.size(), part);
        received += chunk.size();
        if (onProgress) onProgress(received, total);
        // The body limit above is the published size plus 1 MiB, e.g. 10 MiB allows 11 MiB, so an
        // overrun is caught here after the first chunk that passes the published size.
        if (asset.size > 0 && received > asset.size) {
            stream->abort();
            throw UpdateError(cutShort(received, asset.size));
        }
    }
    // fd is set to -1 before close so NewFile does not close it a second time; errno comes from
    // whichever call failed.
    if (::fsync(file.fd) != 0 || ::close(std::exchange(file.fd, -1)) != 0)
        throw UpdateError(QStringLiteral("Could not write %1: %2").arg(part, sysError(errno)));
    // Both lengths must match exactly, e.g. a published size of 1000 with 900 bytes received
    // reports "900 of 1000 bytes".
    if (asset.size > 0 && received != asset.size) throw UpdateError(cutShort(received, asset.size));
    if (length >= 0 && received != length) throw UpdateError(cutShort(received, length));

    // The file's hash is lower-case hexadecimal text, so it matches only a digest in the same
    // form.
    if (fileSha256(part) != *asset.digest)
        throw UpdateError(QStringLiteral("The download did not match its checksum, so it was not installed."));
    if (!verifyReleaseFile(part, sig.body, options.key))
        throw UpdateError(QStringLiteral("The download is not signed by Kestrovane, so it was not installed."));

    // rename replaces target in one step; only after it is the guard disarmed, so every earlier
    // throw removes the .part file.
    if (::rename(nativePath(part).constData(), nativePath(target).constData()) != 0)
        throw UpdateError(QStringLiteral("Could not write %1: %2").arg(target, sysError(errno)));
    guard.armed = false;
    co_return target;
}

// --- The install ---

QString Installation::markerName() { return QStringLiteral(".kestrovane-self-contained"); }

std::optional<Installation> Installation::of(const QString &executablePath) {
    const QFileInfo exe(executablePath);
    // canonicalFilePath resolves links and gives an empty text for a missing file.
    const QString resolved = exe.canonicalFilePath();
    if (resolved.isEmpty()) return std::nullopt;
    const QDir bin = QFileInfo(resolved).dir();
    if (bin.dirName() != u"bin") return std::nullopt;
    // The install folder is the parent of bin, e.g. /opt/app/bin/prog gives /opt/app.
    const QString folder = QFileInfo(bin.absolutePath()).absolutePath();
    const QString marker = folder + u'/' + markerName();

    struct stat st {};
    // lstat keeps a link named like the marker from counting; the folder must be a directory owned
    // by the real user id.
    if (::lstat(nativePath(marker).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (::stat(nativePath(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;

    Installation in;
    in.folder = folder;
    in.executable = resolved;
    QFile f(marker);
    if (f.open(QIODevice::ReadOnly)) {
        // Only the first 4096 bytes are read, a later "version=" line overrides an earlier one,
        // and an unreadable marker leaves version empty.
        const QList<QByteArray> lines = f.read(4096).split('\n');
        for (const QByteArray &line : lines)
            if (line.startsWith("version=")) in.version = QString::fromUtf8(line.mid(8)).trimmed();
    }
    return in;
}

QString UpdateOutcome::text() const {
    if (updated) return trf(QStringLiteral("Kestrovane was updated to {version}."), {{QStringLiteral("version"), version}});
    QString why;
    // Any other reason, such as checksum, archive, members or layout from the script, falls to the
    // damaged-archive text.
    if (reason == u"wait")
        why = tr(QStringLiteral("Kestrovane did not close in time."));
    else if (reason == u"start")
        why = tr(QStringLiteral("The new version did not start."));
    else if (reason == u"swap")
        why = tr(QStringLiteral("The files of the install could not be replaced."));
    else
        why = tr(QStringLiteral("The downloaded archive is damaged."));
    return trf(QStringLiteral("The update to {version} did not install, so the previous version was kept."),
               {{QStringLiteral("version"), version}}) +
           u' ' + why;
}

// Wraps the text in single quotes and writes each quote as '\'' (close, escaped quote, reopen), so
// any text reaches sh as one literal word.
QString shq(const QString &text) {
    QString out = text;
    out.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + out + u'\'';
}

QString LinuxUpdateScript::text() const {
    // The program is stored relative to the install folder so the script can start it from
    // whichever folder holds the install after the swap or a failure.
    QString relative = QDir(folder).relativeFilePath(executable);
    QString s;
    s += QStringLiteral("#!/bin/sh\n");
    s += QStringLiteral("# Installs Kestrovane %1 over the self-contained install, then starts it.\n").arg(version);
    s += QStringLiteral("archive=") + shq(archive) + u'\n';
    s += QStringLiteral("digest=") + shq(digest) + u'\n';
    s += QStringLiteral("folder=") + shq(folder) + u'\n';
    s += QStringLiteral("program=") + shq(relative) + u'\n';
    s += QStringLiteral("status=") + shq(statusFile) + u'\n';
    s += QStringLiteral("version=") + shq(version) + u'\n';
    s += QStringLiteral("pid=%1\n").arg(pid);
    // The script polls every half second, so the limit counts half-seconds: waitSeconds 30 gives
    // 60 polls, and values below 1 count as 1.
    s += QStringLiteral("limit=%1\n").arg(qMax(1, waitSeconds) * 2);
    // The script waits for pid to end (a zombie counts as gone) and checks the digest. It refuses
    // archives with absolute or ".." members, then unpacks into a hidden folder beside the
    // install, which must hold exactly one real folder with the program and marker. The old
    // install is kept as "<folder>.previous" while the new one is swapped in, and is restored if
    // the new program exits non-zero within about three seconds. Each result goes to the status
    // file through a rename.
    s += QStringLiteral(R"(marker=.kestrovane-self-contained
stage=
report() {
  printf 'result=%s\nversion=%s\nreason=%s\n' "$1" "$version" "$2" > "$status.new" && mv -f "$status.new" "$status"
}
start() {
  nohup "$1/$program" </dev/null >/dev/null 2>&1 &
}
fail() {
  report failed "$1"
  [ -n "$stage" ] && rm -rf "$stage"
  start "$folder"
  exit 1
}
# A process that has ended but was not yet collected by its parent counts as gone.
alive() {
  kill -0 "$1" 2>/dev/null || return 1
  state=$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)
  [ "$state" != Z ]
}
waited=0
while alive "$pid"; do
  if [ "$waited" -ge "$limit" ]; then report failed wait; exit 1; fi
  sleep 0.5
  waited=$((waited + 1))
done
printf '%s  %s\n' "$digest" "$archive" | sha256sum -c --status - || fail checksum
list=$(tar -tzf "$archive" 2>/dev/null) || fail archive
if printf '%s\n' "$list" | grep -Eq '^/|(^|/)\.\.(/|$)'; then fail members; fi
parent=$(dirname -- "$folder")
name=$(basename -- "$folder")
stage=$(mktemp -d "$parent/.$name.update.XXXXXX") || { stage=; fail swap; }
tar -xzf "$archive" -C "$stage" 2>/dev/null || fail archive
top=
count=0
for entry in "$stage"/* "$stage"/.[!.]* "$stage"/..?*; do
  if [ -e "$entry" ] || [ -L "$entry" ]; then count=$((count + 1)); top=$entry; fi
done
if [ "$count" -ne 1 ] || [ -L "$top" ] || [ ! -d "$top" ]; then fail layout; fi
if [ ! -f "$top/$program" ] || [ ! -x "$top/$program" ] || [ ! -f "$top/$marker" ]; then fail layout; fi
previous="$folder.previous"
rm -rf "$previous"
mv "$folder" "$previous" || fail swap
if ! mv "$top" "$folder"; then
  mv "$previous" "$folder"
  fail swap
fi
rm -rf "$stage"
stage=
report updated ""
nohup "$folder/$program" </dev/null >/dev/null 2>&1 &
child=$!
i=0
while [ "$i" -lt 6 ] && kill -0 "$child" 2>/dev/null; do
  sleep 0.5
  i=$((i + 1))
done
if ! kill -0 "$child" 2>/dev/null; then
  wait "$child"
  code=$?
  if [ "$code" -ne 0 ]; then
    failed=$(mktemp -d "$parent/.$name.failed.XXXXXX") && mv "$folder" "$failed/" && mv "$previous" "$folder"
    rm -rf "$failed"
    fail start
  fi
fi
exit 0
)");
    return s;
}

// --- The running application ---

UpdateHost UpdateHost::current() {
    UpdateHost h;
    h.installation = Installation::of(QCoreApplication::applicationFilePath());
    h.downloadDir = defaultDownloadDir();
    h.pid = QCoreApplication::applicationPid();
    // Preferences are flushed synchronously before the event loop is asked to end.
    h.quit = [] {
        PrefsStore::instance().flushNow();
        QCoreApplication::quit();
    };
    h.start = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return h;
}

QString UpdateHost::defaultDownloadDir() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/update");
}

std::optional<UpdateTarget> UpdateHost::target() const {
    // Only a self-contained install can be updated, and it is always treated as the Linux kind.
    if (!installation) return std::nullopt;
    return UpdateTarget::Linux;
}

QString UpdateHost::statusFile() const { return downloadDir + QStringLiteral("/status"); }

QCoro::Task<void> SelfUpdate::install(QString file, UpdateAsset asset, QString version, UpdateHost host) {
    // target() is Linux only when installation is set, so the dereference below has a value.
    if (host.target() != UpdateTarget::Linux || !asset.digest)
        throw UpdateError(tr(QStringLiteral("This release has no download for this device yet.")));
    const Installation &in = *host.installation;
    // The install and the folder around it must be writable: the new version is unpacked beside
    // the install and swapped in by renaming.
    for (const QString &folder : {in.folder, QFileInfo(in.folder).absolutePath()}) {
        // A one-byte private file is written and removed in the install and in its parent; a
        // failure in either names that folder.
        const QString probe = folder + QStringLiteral("/.kestrovane-write-test");
        bool ok = true;
        try {
            writePrivateFile(probe, QByteArrayLiteral("x"));
        } catch (const UpdateError &) {
            ok = false;
        }
        QFile::remove(probe);
        if (!ok)
            throw UpdateError(QStringLiteral("Kestrovane cannot change the files in ") + folder +
                              QStringLiteral(". Move it to a folder you own, or run it as an administrator."));
    }

    prepareUpdateFolder(host.downloadDir);
    LinuxUpdateScript script;
    script.archive = file;
    script.digest = *asset.digest;
    script.folder = in.folder;
    script.executable = in.executable;
    script.statusFile = host.statusFile();
    script.version = version;
    script.pid = host.pid;
    // The script sits beside the downloaded archive with mode 0600, so it is passed to host.shell
    // as an argument rather than executed itself.
    const QString path = QFileInfo(file).absolutePath() + QStringLiteral("/apply-update.sh");
    writePrivateFile(path, script.text().toUtf8());
    // An old status is removed so that takeOutcome later reports only this run.
    QFile::remove(host.statusFile());

    // Everything the user changed is on disk before the script can run.
    co_await PrefsStore::instance().flush();
    if (!host.start || !host.start(host.shell, {path}))
        throw UpdateError(QStringLiteral("Could not start the installer."));
    // The quit comes after quitDelay, and the script waits for this pid to end before it touches
    // any file.
    if (host.quit) QTimer::singleShot(host.quitDelay, qApp, host.quit);
}

std::optional<UpdateOutcome> SelfUpdate::takeOutcome() {
    UpdateHost host;
    // Only downloadDir matters for reading the status file.
    host.downloadDir = UpdateHost::defaultDownloadDir();
    return takeOutcome(host);
}

std::optional<UpdateOutcome> SelfUpdate::takeOutcome(const UpdateHost &host) {
    const QString path = host.statusFile();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray body = f.read(4096);
    f.close();
    // The file is removed once it has been read, so each outcome is reported once.
    QFile::remove(path);
    UpdateOutcome o;
    bool known = false;
    for (const QByteArray &line : body.split('\n')) {
        if (line.startsWith("result=")) {
            known = true;
            o.updated = line.mid(7) == "updated";
        } else if (line.startsWith("version=")) {
            o.version = QString::fromUtf8(line.mid(8));
        } else if (line.startsWith("reason=")) {
            o.reason = QString::fromUtf8(line.mid(7));
        }
    }
    // A file without a result line counts as no outcome; updated is true only for the exact text
    // "updated".
    if (!known) return std::nullopt;
    return o;
}

} // namespace kv
