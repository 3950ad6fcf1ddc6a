#pragma once
// Short media clips made by ffmpeg at test time (once per test process, in a temporary folder),
// and handlers that serve them from the loopback server with byte ranges.
//
//   auto &clips = kv::test::MediaClips::shared();
//   server.route("/live.ts", kv::test::serveFile(clips.liveTs(), "video/mp2t"));
//   kv::test::serveFolder(server, "/hls/", clips.hlsFolder());   // master.m3u8 and two variants
//
// Every clip is small and low in resolution: 320x180 (HLS variants 320x180 and 160x90), 25 fps.
// The picture of `liveTs` and `film` is two flat colours, kTopColour over kBottomColour, so a test
// can tell a rendered frame from a black one and see that it is the right way up.
#include "support/loopback_server.h"

#include <QColor>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

inline const QColor kTopColour(0xe0, 0x30, 0x30);    // red
inline const QColor kBottomColour(0x30, 0x50, 0xe0); // blue

class MediaClips {
public:
    static MediaClips &shared();

    // 3 s MPEG-TS (H.264 + AAC), as a live channel sends it.
    QString liveTs();
    // A folder with master.m3u8 naming two variants (v0/index.m3u8 320x180, v1/index.m3u8
    // 160x90), each 4 s in 1 s MPEG-TS segments.
    QString hlsFolder();
    // 4 s Matroska film: chapters "Intro" (0 s), "Story" (1 s) and "Credits" (3 s); audio tracks
    // "eng" (440 Hz) and "spa" (660 Hz); one subtitle track "eng".
    QString film();
    // 12 s Matroska episode, 64x36 at 10 fps, no sound: chapters "Intro" (0 s), "Story" (6 s) and
    // "Credits" (8 s).
    QString episode();
    // 20 min Matroska episode, 64x36 at 2 fps, no sound, no chapters (long enough to learn an
    // intro in).
    QString longEpisode();

private:
    MediaClips();
    QString make(const QString &name, const QStringList &args);
    QTemporaryDir m_dir;
};

// Serves the file's bytes, honouring single byte ranges ("Range: bytes=a-b").
Handler serveFile(const QString &path, const QByteArray &contentType);
// Serves every file under `folder` at prefix + its relative path.
void serveFolder(LoopbackServer &server, const QString &prefix, const QString &folder);

} // namespace kv::test
