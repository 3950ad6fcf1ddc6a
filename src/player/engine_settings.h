#pragma once
// The engine settings the application writes into a player before a stream opens, the chapter
// list it reads, and the shader files it hands to libmpv. Every writer does nothing on a released
// player. Property values are written as text, each write done before the next starts.
#include "playback/intro_memory.h"
#include "player.h"

#include <QList>
#include <QString>
#include <utility>

namespace kv {

// cache = yes, cache-secs = seconds. Throws PlayerError when mpv refuses a write.
void applyBuffer(Player &player, int seconds);
// demuxer-max-back-bytes = MiB × 1,048,576. Throws PlayerError.
void allowRewind(Player &player, int mib);
// Probe size, analysis time and the initial cache pause of a fast or a safe start; a refused
// write is logged and the next one goes on.
void applyFastStart(Player &player, bool fast);
// alang / slang when not empty, sid = no when subtitles are off, user-agent when not empty (and
// free of line breaks and other control characters); a refused write is logged and the next one
// goes on.
void applyPlaybackPrefs(Player &player, const QString &audioLang, const QString &subLang, bool subsOn,
                        const QString &userAgent);
// Writes one file per shader (id, source) into the shader folder and sets glsl-shaders to their
// paths in order (none: no shaders). A shader whose file cannot be written is logged and left out;
// a refused property write throws PlayerError.
void applyShaders(Player &player, const QList<std::pair<QString, QString>> &shaders);
// The look of text subtitles, as the settings give it: font size in logical pixels, bold, text
// colour as 32-bit ARGB, a dark box behind the text, and the distance from the bottom edge.
struct SubtitleStyle {
    double size = 36.0;
    bool bold = false;
    quint32 color = 0xFFFFFFFFu;
    bool background = true;
    double bottom = 48.0;
    // Inset from the left and right edges.
    int side = 24;
    bool operator==(const SubtitleStyle &) const = default;
};
// Inset of subtitles from the left and right edges, in logical pixels.
inline constexpr int kSubtitleSideInset = 24;
// The style of the settings as the watch page's smaller stage draws it: 0.6 of the size (14 to 40),
// 16 from the sides and 44 from the bottom, above the control bar.
SubtitleStyle stageSubtitles(SubtitleStyle settings);
// sub-font-size, sub-bold, sub-color (#AARRGGBB), sub-back-color (#AA000000 with the box, fully
// transparent without; where mpv knows sub-border-style, that too), sub-margin-x, sub-margin-y,
// centred. Works before a stream opens and while one plays; a refused write is logged and the next
// one goes on.
void applySubtitleStyle(Player &player, const SubtitleStyle &style);
// The colour as mpv writes it: "#AARRGGBB".
QString mpvColor(quint32 argb);

// Lowest HLS variant, cache on, 6 seconds of it. Throws PlayerError.
void applyPreview(Player &player);
// The stream's chapters; any failure gives none.
QList<Chapter> readChapters(const Player &player);

// The private folder of the shader files: "kestrovane_shaders" in the user's runtime folder (or
// cache folder when there is none), mode 0700. Override for tests.
QString shaderFolder();
void setShaderFolderForTesting(const QString &folder);

// Writes the shader files; gives the paths written, in order. A shader that cannot be written is
// logged and skipped. Files are written under a temporary name and renamed; no symbolic link is
// followed, neither for the folder nor for a file.
QStringList writeShaderFiles(const QList<std::pair<QString, QString>> &shaders);

// True when picture-in-picture can be entered: never on this platform.
bool pipAvailable();

} // namespace kv
