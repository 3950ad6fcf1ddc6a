/*
 * Writes libmpv settings into a Player as text properties and reads its chapters back. Two write
 * helpers divide the work: setQuietly logs and swallows a PlayerError, so one refused option does
 * not stop the rest, while set lets the error reach the caller. Shader sources become files in a
 * private folder that is opened once as a directory descriptor. Each file is created under a
 * random temporary name and renamed in place, and the resulting paths go into glsl-shaders.
 */
#include "engine_settings.h"

#include "mpv_names.h"
#include "playback/shaders.h"
#include "stream_policy.h"
#include "system/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// An empty value means no override, and shaderFolder() then falls back to the runtime or cache
// folder. It is set only through setShaderFolderForTesting.
QString g_shaderFolderOverride;

// Used where one refused option must not stop the writes after it; the error text is logged and
// dropped.
void setQuietly(Player &player, const char *name, const QString &value) {
    try {
        player.setRawProperty(QLatin1String(name), value);
    } catch (const PlayerError &e) {
        qCWarning(lcPlayer) << "engine setting skipped:" << e.text();
    }
}

// Any PlayerError escapes to the caller.
void set(Player &player, const char *name, const QString &value) {
    player.setRawProperty(QLatin1String(name), value);
}

// Loops because write() may accept only part of the buffer. EINTR retries, and any other error or
// a zero-byte write gives false. For example, 10 bytes written as 6 then 4 ends with done = 10 and
// returns true.
bool writeAll(int fd, const QByteArray &data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Writes one file inside the folder: a fresh temporary name (never an existing file or link),
// then a rename over the final name (which replaces a link there rather than following it).
bool writeInFolder(int dirFd, const QString &name, const QByteArray &content) {
    const QByteArray finalName = QFile::encodeName(name);
    // A hidden name of the form ".<final>.<16 hex digits>.tmp", built from 64 random bits, so
    // concurrent writers rarely collide. O_EXCL makes a collision fail instead of reusing the
    // entry.
    const QByteArray tmpName =
        "." + finalName + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
    const int fd =
        ::openat(dirFd, tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // fsync runs before the rename, so the final name never points at content that is not yet on
    // disk.
    const bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary file is removed, and an earlier file under the final name stays
    // as it was.
    if (!ok || ::renameat(dirFd, tmpName.constData(), dirFd, finalName.constData()) != 0) {
        ::unlinkat(dirFd, tmpName.constData(), 0);
        return false;
    }
    return true;
}

} // namespace

void applyBuffer(Player &player, int seconds) {
    set(player, mpv::kCache, QStringLiteral("yes"));
    set(player, mpv::kCacheSecs, QString::number(seconds));
}

// The qint64 cast keeps the product out of int range trouble: 150 MiB gives 157286400 bytes, and
// 4096 MiB gives 4294967296, which int could not hold.
void allowRewind(Player &player, int mib) {
    set(player, mpv::kDemuxerMaxBackBytes, QString::number(qint64(mib) * 1'048'576));
}

void applyFastStart(Player &player, bool fast) {
    // Fast start probes 500000 instead of 5000000 and does not pause for the initial cache. Each
    // of the three writes stands alone, so a refusal leaves the other two in place.
    setQuietly(player, mpv::kProbeSize, fast ? QStringLiteral("500000") : QStringLiteral("5000000"));
    setQuietly(player, mpv::kAnalyzeDuration, fast ? QStringLiteral("1") : QStringLiteral("0"));
    setQuietly(player, mpv::kCachePauseInitial, fast ? QStringLiteral("no") : QStringLiteral("yes"));
}

void applyPlaybackPrefs(Player &player, const QString &audioLang, const QString &subLang, bool subsOn,
                        const QString &userAgent) {
    if (!audioLang.isEmpty()) setQuietly(player, mpv::kAlang, audioLang);
    if (!subLang.isEmpty()) setQuietly(player, mpv::kSlang, subLang);
    // Nothing is written when subtitles are on, so the player keeps whatever sid it already has.
    if (!subsOn) setQuietly(player, mpv::kSid, QStringLiteral("no"));
    // The user agent becomes a header line: one with a line break could add headers of its own.
    if (!userAgent.isEmpty() && isHeaderValueSafe(userAgent))
        setQuietly(player, mpv::kUserAgent, userAgent);
    else if (!userAgent.isEmpty())
        qCWarning(lcPlayer) << "user agent with a control character skipped";
}

// Eight hex digits, zero-padded and upper-cased, keep a zero alpha visible: 0x00FF0000 gives
// "#00FF0000" and 0xAA000000 gives "#AA000000".
QString mpvColor(quint32 argb) {
    return u'#' + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

void applySubtitleStyle(Player &player, const SubtitleStyle &style) {
    if (player.isReleased()) return;
    // mpv measures sizes and margins in pixels of a 720-line window, the logical height the
    // player page is laid out in.
    const double size = std::clamp(style.size, 1.0, 400.0);
    // The size is clamped to 1 through 400 and written with one decimal, so 36 becomes "36.0" and
    // 0 becomes "1.0".
    setQuietly(player, mpv::kSubFontSize, QString::number(size, 'f', 1));
    setQuietly(player, mpv::kSubBold, style.bold ? QStringLiteral("yes") : QStringLiteral("no"));
    setQuietly(player, mpv::kSubColor, mpvColor(style.color));
    // A back colour that is not fully transparent draws a box behind each line; newer mpv asks
    // for the box by its border style as well.
    setQuietly(player, mpv::kSubBackColor, mpvColor(style.background ? 0xAA000000u : 0x00000000u));
    // sub-border-style is written only when this option-info probe returns a non-empty name.
    if (!player.rawProperty(QStringLiteral("option-info/") + QLatin1String(mpv::kSubBorderStyle) +
                            QStringLiteral("/name"))
             .isEmpty())
        setQuietly(player, mpv::kSubBorderStyle,
                   style.background ? QStringLiteral("background-box") : QStringLiteral("outline-and-shadow"));
    setQuietly(player, mpv::kSubMarginX, QString::number(std::clamp(style.side, 0, 600)));
    // Both margins are clamped to 0 through 600, and the bottom one is rounded: 44.6 becomes 45.
    setQuietly(player, mpv::kSubMarginY, QString::number(qRound(std::clamp(style.bottom, 0.0, 600.0))));
}

SubtitleStyle stageSubtitles(SubtitleStyle settings) {
    // Worked examples: size 36 becomes 21.6, 20 becomes 12 and is raised to 14, and 80 becomes 48
    // and is capped at 40. Bold, colour and background pass through unchanged.
    settings.size = std::clamp(settings.size * 0.6, 14.0, 40.0);
    settings.side = 16;
    settings.bottom = 44;
    return settings;
}

void applyShaders(Player &player, const QList<std::pair<QString, QString>> &shaders) {
    if (player.isReleased()) return;
    // An empty list skips the folder work and writes an empty glsl-shaders list.
    const QStringList paths = shaders.isEmpty() ? QStringList{} : writeShaderFiles(shaders);
    player.setRawPropertyList(QLatin1String(mpv::kGlslShaders), paths);
}

void applyPreview(Player &player) {
    set(player, mpv::kHlsBitrate, QStringLiteral("min"));
    set(player, mpv::kCache, QStringLiteral("yes"));
    set(player, mpv::kCacheSecs, QStringLiteral("6"));
}

QList<Chapter> readChapters(const Player &player) {
    // A released player yields no chapters without being asked.
    if (player.isReleased()) return {};
    // mpv gives the list as JSON text ([{"title": ..., "time": seconds}, ...]).
    return parseChapters(player.rawProperty(QLatin1String(mpv::kChapterList)));
}

QString shaderFolder() {
    // The test override wins over both standard locations.
    if (!g_shaderFolderOverride.isEmpty()) return g_shaderFolderOverride;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(base).filePath(QStringLiteral("kestrovane_shaders"));
}

void setShaderFolderForTesting(const QString &folder) {
    g_shaderFolderOverride = folder;
}

QStringList writeShaderFiles(const QList<std::pair<QString, QString>> &shaders) {
    const QString folder = shaderFolder();
    // Only the parent is made here; the folder itself is left to openPrivateFolder, which makes it
    // or brings it into line.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QString why;
    // Every later openat and renameat is relative to this descriptor, so all files land in the
    // folder that was checked.
    const int dirFd = openPrivateFolder(folder, PrivateFolder::makeOrMend, &why);
    if (dirFd < 0) {
        qCWarning(lcPlayer) << "the shader folder is not private or cannot be made; no shader applied:" << why;
        return {};
    }
    QStringList paths;
    for (const auto &[id, src] : shaders) {
        const QString name = shaderFileName(id);
        // Paths follow the input order; a shader that fails adds no entry, so the list can be
        // shorter than the input.
        if (writeInFolder(dirFd, name, src.toUtf8()))
            paths << QDir(folder).filePath(name);
        else
            qCWarning(lcPlayer) << "shader skipped, its file could not be written:" << name
                                << std::strerror(errno);
    }
    ::close(dirFd);
    return paths;
}

// Always false; callers cannot enter picture-in-picture.
bool pipAvailable() {
    return false;
}

} // namespace kv
