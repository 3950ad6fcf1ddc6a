/*
 * Makes small media files for tests with ffmpeg and serves files through the loopback server.
 * MediaClips keeps one temporary folder for the process through shared(). Its make() runs ffmpeg
 * once per output name, reusing a file already there, so each clip is built on first use. The
 * clips come from lavfi sources (flat colour bands, a test pattern, sine tones), with chapters and
 * subtitles written as text files beside them. serveFile loads a file into memory and returns a
 * handler that answers byte ranges; serveFolder routes every file of a folder through it under a
 * prefix.
 */
#include "support/media_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kv::test {

namespace {

// QColor::name() gives "#rrggbb"; swapping '#' for "0x" gives the form the color filter reads,
// e.g. pure red becomes "0xff0000".
QString colourName(const QColor &c) {
    return QStringLiteral("0x") + c.name().mid(1);
}

// Two flat colours stacked, 320x180.
QString twoColourSource(double seconds) {
    // The first arg() call fills %1 and %2 with the colours, the second fills %3, used for both
    // bands; each band is 320x90 at 25 fps, stacked into one 320x180 picture.
    return QStringLiteral("color=c=%1:s=320x90:r=25:d=%3[a];color=c=%2:s=320x90:r=25:d=%3[b];[a][b]vstack")
        .arg(colourName(kTopColour), colourName(kBottomColour))
        .arg(seconds);
}

} // namespace

// A function-local static, built on first call and kept until exit, so a clip made for one test is
// reused by the next.
MediaClips &MediaClips::shared() {
    static MediaClips clips;
    return clips;
}

MediaClips::MediaClips() {
    // Without a usable folder no clip can be made, so the process stops at once.
    if (!m_dir.isValid()) qFatal("no temporary folder for the media clips");
}

// The last argument must be the output name relative to the folder, since ffmpeg runs with the
// folder as its working directory; any failure is fatal.
QString MediaClips::make(const QString &name, const QStringList &args) {
    const QString out = m_dir.filePath(name);
    // The check uses only the name, so a second call with the same name but other arguments
    // returns the first file.
    if (QFileInfo::exists(out)) return out;
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) qFatal("ffmpeg is missing (scripts/install-deps installs it)");
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -y overwrites without asking and -nostdin keeps ffmpeg off the test's input; only errors are
    // logged, merged into one channel so qFatal can print them.
    p.start(ffmpeg, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                        args);
    // Waits up to 60 seconds; a time-out, crash or non-zero exit aborts the run with ffmpeg's
    // output.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("ffmpeg could not make %s: %s", qPrintable(name), p.readAll().constData());
    // Catches a run that exits cleanly but writes no file under this name.
    if (!QFileInfo::exists(out)) qFatal("ffmpeg made no %s", qPrintable(name));
    return out;
}

// Three seconds of MPEG-TS with H.264 video and AAC audio; -g 25 at 25 fps puts a keyframe every
// second.
QString MediaClips::liveTs() {
    return make(QStringLiteral("live.ts"),
                {QStringLiteral("-f"),       QStringLiteral("lavfi"),
                 QStringLiteral("-i"),       twoColourSource(3),
                 QStringLiteral("-f"),       QStringLiteral("lavfi"),
                 QStringLiteral("-i"),       QStringLiteral("sine=frequency=440:duration=3"),
                 QStringLiteral("-c:v"),     QStringLiteral("libx264"),
                 QStringLiteral("-preset"),  QStringLiteral("ultrafast"),
                 QStringLiteral("-g"),       QStringLiteral("25"),
                 QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                 QStringLiteral("-c:a"),     QStringLiteral("aac"),
                 QStringLiteral("-b:a"),     QStringLiteral("64k"),
                 QStringLiteral("-f"),       QStringLiteral("mpegts"),
                 QStringLiteral("live.ts")});
}

QString MediaClips::hlsFolder() {
    const QString folder = m_dir.filePath(QStringLiteral("hls"));
    // The master playlist is written last, so its presence marks a complete folder; a build that
    // stopped earlier runs again.
    if (QFileInfo::exists(folder + QStringLiteral("/master.m3u8"))) return folder;
    // The variant folders are made first so they exist before ffmpeg writes segments into them.
    QDir(folder).mkpath(QStringLiteral("v0"));
    QDir(folder).mkpath(QStringLiteral("v1"));
    // Each variant is 4 seconds of test pattern and tone cut into 1-second segments; a list size
    // of 0 keeps every segment in the VOD playlist, and seg%d takes ffmpeg's segment number.
    const auto variant = [&](const QString &dir, const QString &size, const QString &rate) {
        make(QStringLiteral("hls/%1/index.m3u8").arg(dir),
             {QStringLiteral("-f"),
              QStringLiteral("lavfi"),
              QStringLiteral("-i"),
              QStringLiteral("testsrc2=s=%1:r=25:d=4").arg(size),
              QStringLiteral("-f"),
              QStringLiteral("lavfi"),
              QStringLiteral("-i"),
              QStringLiteral("sine=frequency=440:duration=4"),
              QStringLiteral("-c:v"),
              QStringLiteral("libx264"),
              QStringLiteral("-preset"),
              QStringLiteral("ultrafast"),
              QStringLiteral("-g"),
              QStringLiteral("25"),
              QStringLiteral("-b:v"),
              rate,
              QStringLiteral("-pix_fmt"),
              QStringLiteral("yuv420p"),
              QStringLiteral("-c:a"),
              QStringLiteral("aac"),
              QStringLiteral("-b:a"),
              QStringLiteral("48k"),
              QStringLiteral("-f"),
              QStringLiteral("hls"),
              QStringLiteral("-hls_time"),
              QStringLiteral("1"),
              QStringLiteral("-hls_list_size"),
              QStringLiteral("0"),
              QStringLiteral("-hls_playlist_type"),
              QStringLiteral("vod"),
              QStringLiteral("-hls_segment_filename"),
              QStringLiteral("hls/%1/seg%d.ts").arg(dir),
              QStringLiteral("hls/%1/index.m3u8").arg(dir)});
    };
    variant(QStringLiteral("v0"), QStringLiteral("320x180"), QStringLiteral("400k"));
    variant(QStringLiteral("v1"), QStringLiteral("160x90"), QStringLiteral("100k"));
    QFile master(folder + QStringLiteral("/master.m3u8"));
    if (!master.open(QIODevice::WriteOnly)) qFatal("cannot write the HLS master playlist");
    // The BANDWIDTH and RESOLUTION values are written by hand and must agree with the two variant
    // calls above when those change.
    master.write("#EXTM3U\n#EXT-X-VERSION:3\n"
                 "#EXT-X-STREAM-INF:BANDWIDTH=500000,RESOLUTION=320x180\nv0/index.m3u8\n"
                 "#EXT-X-STREAM-INF:BANDWIDTH=150000,RESOLUTION=160x90\nv1/index.m3u8\n");
    return folder;
}

// The chapter and subtitle files are rewritten on every call, even when film.mkv already exists,
// because make() checks only the output.
QString MediaClips::film() {
    const QString chapters = m_dir.filePath(QStringLiteral("chapters.txt"));
    QFile f(chapters);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the chapter list");
    // With TIMEBASE=1/1000 the times are milliseconds: Intro 0-1 s, Story 1-3 s, Credits 3-4 s,
    // covering the 4-second picture.
    f.write(";FFMETADATA1\ntitle=Test film\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Intro\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=3000\ntitle=Story\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=3000\nEND=4000\ntitle=Credits\n");
    f.close();
    const QString subs = m_dir.filePath(QStringLiteral("subs.srt"));
    QFile s(subs);
    if (!s.open(QIODevice::WriteOnly)) qFatal("cannot write the subtitles");
    s.write("1\n00:00:00,000 --> 00:00:02,000\nHello\n\n2\n00:00:02,000 --> 00:00:04,000\nGoodbye\n");
    s.close();
    // Inputs are numbered in order: 0 picture, 1 and 2 tones, 3 subtitles, 4 chapters; the maps
    // take one stream from each and -map_chapters 4 copies the chapters. The audio tracks are
    // tagged eng and spa, the subtitle eng.
    return make(QStringLiteral("film.mkv"), {QStringLiteral("-f"),
                                             QStringLiteral("lavfi"),
                                             QStringLiteral("-i"),
                                             twoColourSource(4),
                                             QStringLiteral("-f"),
                                             QStringLiteral("lavfi"),
                                             QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=440:duration=4"),
                                             QStringLiteral("-f"),
                                             QStringLiteral("lavfi"),
                                             QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=660:duration=4"),
                                             QStringLiteral("-i"),
                                             subs,
                                             QStringLiteral("-i"),
                                             chapters,
                                             QStringLiteral("-map"),
                                             QStringLiteral("0:v"),
                                             QStringLiteral("-map"),
                                             QStringLiteral("1:a"),
                                             QStringLiteral("-map"),
                                             QStringLiteral("2:a"),
                                             QStringLiteral("-map"),
                                             QStringLiteral("3:s"),
                                             QStringLiteral("-map_chapters"),
                                             QStringLiteral("4"),
                                             QStringLiteral("-c:v"),
                                             QStringLiteral("libx264"),
                                             QStringLiteral("-preset"),
                                             QStringLiteral("ultrafast"),
                                             QStringLiteral("-g"),
                                             QStringLiteral("25"),
                                             QStringLiteral("-pix_fmt"),
                                             QStringLiteral("yuv420p"),
                                             QStringLiteral("-c:a"),
                                             QStringLiteral("aac"),
                                             QStringLiteral("-b:a"),
                                             QStringLiteral("48k"),
                                             QStringLiteral("-c:s"),
                                             QStringLiteral("srt"),
                                             QStringLiteral("-metadata:s:a:0"),
                                             QStringLiteral("language=eng"),
                                             QStringLiteral("-metadata:s:a:1"),
                                             QStringLiteral("language=spa"),
                                             QStringLiteral("-metadata:s:s:0"),
                                             QStringLiteral("language=eng"),
                                             QStringLiteral("film.mkv")});
}

namespace {

// A 64x36 test pattern at the given rate and length, small so long clips encode quickly.
QStringList smallPicture(int seconds, int fps) {
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=s=64x36:r=%1:d=%2").arg(fps).arg(seconds)};
}

// A keyframe every two seconds at any rate: fps * 2 frames, e.g. 20 at 10 fps.
QStringList smallVideoCodec(int fps) {
    return {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), QStringLiteral("-g"), QString::number(fps * 2),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
}

} // namespace

// 12 seconds at 10 fps with chapters at 0-6 s, 6-8 s and 8-12 s; only the video of input 0 is
// kept, with chapters taken from input 1.
QString MediaClips::episode() {
    const QString chapters = m_dir.filePath(QStringLiteral("episode-chapters.txt"));
    QFile f(chapters);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the chapter list");
    f.write(";FFMETADATA1\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=6000\ntitle=Intro\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=6000\nEND=8000\ntitle=Story\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=8000\nEND=12000\ntitle=Credits\n");
    f.close();
    return make(QStringLiteral("episode.mkv"),
                smallPicture(12, 10) +
                    QStringList{QStringLiteral("-i"), chapters, QStringLiteral("-map"), QStringLiteral("0:v"),
                                QStringLiteral("-map_chapters"), QStringLiteral("1")} +
                    smallVideoCodec(10) + QStringList{QStringLiteral("episode.mkv")});
}

// 1200 seconds at 2 fps, so tests get a long duration without a large encode.
QString MediaClips::longEpisode() {
    return make(QStringLiteral("long-episode.mkv"),
                smallPicture(1200, 2) + smallVideoCodec(2) + QStringList{QStringLiteral("long-episode.mkv")});
}

// The file is read once, when the handler is made, so later changes to it are not served; an
// unreadable file aborts the run.
Handler serveFile(const QString &path, const QByteArray &contentType) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    const QByteArray data = f.readAll();
    return [data, contentType](const RecordedRequest &r) {
        // Only "bytes=from-" and "bytes=from-to" are understood; anything else, such as a suffix
        // range "bytes=-500" or several ranges, gets the whole file with 200.
        static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
        const auto m = range.match(QString::fromLatin1(r.header("Range")).trimmed());
        if (!m.hasMatch()) return Reply::bytes(data, contentType).withHeader("Accept-Ranges", "bytes");
        const qint64 size = data.size();
        const qint64 from = m.captured(1).toLongLong();
        // An open or too-large end is cut to the last byte: for 1000 bytes, "bytes=900-2000" gives
        // bytes 900 to 999 and Content-Range "bytes 900-999/1000".
        qint64 to = m.captured(2).isEmpty() ? size - 1 : std::min(size - 1, m.captured(2).toLongLong());
        // A start at or past the end, or an end before the start, gives 416 with the total size.
        if (from >= size || to < from)
            return Reply::status(416).withHeader("Content-Range", "bytes */" + QByteArray::number(size));
        Reply reply = Reply::bytes(data.mid(from, to - from + 1), contentType);
        reply.statusCode = 206;
        return reply.withHeader("Accept-Ranges", "bytes")
            .withHeader("Content-Range", "bytes " + QByteArray::number(from) + "-" + QByteArray::number(to) +
                                             "/" + QByteArray::number(size));
    };
}

// Every file under the folder, subfolders included, gets an exact route at prefix plus its
// relative path, e.g. "/hls/" and "v0/seg1.ts" make "/hls/v0/seg1.ts"; files added after this call
// are not routed.
void serveFolder(LoopbackServer &server, const QString &prefix, const QString &folder) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(folder).relativeFilePath(file);
        const QByteArray type =
            rel.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl" : "video/mp2t";
        server.route(prefix + rel, serveFile(file, type));
    }
}

} // namespace kv::test
