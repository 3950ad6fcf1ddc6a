/*
 * Names every libmpv option, property and command the code passes as text, each as a constexpr
 * char array. A misspelt name then fails to compile instead of being refused at run time. Callers
 * wrap a name where the player takes a QString, as in QLatin1String(mpv::kCache).
 */
#pragma once
// Every libmpv option, property and command name the application uses, in one place.

namespace kv::mpv {

// Creation options.
inline constexpr char kVo[] = "vo";
inline constexpr char kAo[] = "ao";
inline constexpr char kConfig[] = "config";
inline constexpr char kTerminal[] = "terminal";
inline constexpr char kIdle[] = "idle";
inline constexpr char kIdleActive[] = "idle-active";
inline constexpr char kOsc[] = "osc";
inline constexpr char kInputDefaultBindings[] = "input-default-bindings";
inline constexpr char kInputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char kLoadScripts[] = "load-scripts";
inline constexpr char kYtdl[] = "ytdl";
inline constexpr char kLoadUnsafePlaylists[] = "load-unsafe-playlists";
inline constexpr char kTlsVerify[] = "tls-verify";
inline constexpr char kTlsCaFile[] = "tls-ca-file";
inline constexpr char kDemuxerMaxBytes[] = "demuxer-max-bytes";
inline constexpr char kHwdec[] = "hwdec";
inline constexpr char kKeepOpen[] = "keep-open";

// Written before a stream opens.
inline constexpr char kCache[] = "cache";
inline constexpr char kCacheSecs[] = "cache-secs";
// allowRewind writes this in bytes, as MiB × 1,048,576.
inline constexpr char kDemuxerMaxBackBytes[] = "demuxer-max-back-bytes";
// applyFastStart switches this name and the next two together: a probe size of 500000 when fast,
// 5000000 when safe.
inline constexpr char kProbeSize[] = "demuxer-lavf-probesize";
inline constexpr char kAnalyzeDuration[] = "demuxer-lavf-analyzeduration";
inline constexpr char kCachePauseInitial[] = "cache-pause-initial";
inline constexpr char kAlang[] = "alang";
inline constexpr char kSlang[] = "slang";
// applyPlaybackPrefs sets this to "no" when subtitles are off.
inline constexpr char kSid[] = "sid";
inline constexpr char kAid[] = "aid";
inline constexpr char kVid[] = "vid";
// The value becomes an HTTP header line, so applyPlaybackPrefs writes it only when
// isHeaderValueSafe accepts it.
inline constexpr char kUserAgent[] = "user-agent";
// A list property, set with setRawPropertyList to one path per shader file in order.
inline constexpr char kGlslShaders[] = "glsl-shaders";
// applyPreview sets this to "min", together with a 6-second cache.
inline constexpr char kHlsBitrate[] = "hls-bitrate";
inline constexpr char kHttpHeaderFields[] = "http-header-fields";
inline constexpr char kStreamLavfOptions[] = "stream-lavf-o";
inline constexpr char kDemuxerLavfOptions[] = "demuxer-lavf-o";
inline constexpr char kStart[] = "start";
// The look of text subtitles.
inline constexpr char kSubFontSize[] = "sub-font-size";
inline constexpr char kSubBold[] = "sub-bold";
inline constexpr char kSubColor[] = "sub-color";
inline constexpr char kSubBackColor[] = "sub-back-color";
// Written only when a probe of option-info/sub-border-style/name is not empty.
inline constexpr char kSubBorderStyle[] = "sub-border-style";
// applySubtitleStyle clamps both margins to 0 through 600 before writing them.
inline constexpr char kSubMarginX[] = "sub-margin-x";
inline constexpr char kSubMarginY[] = "sub-margin-y";

// Observed or driven while playing.
inline constexpr char kPause[] = "pause";
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kDuration[] = "duration";
inline constexpr char kSpeed[] = "speed";
inline constexpr char kVolume[] = "volume";
inline constexpr char kPausedForCache[] = "paused-for-cache";
inline constexpr char kSeeking[] = "seeking";
inline constexpr char kTrackList[] = "track-list";
// Read as JSON text and turned into chapters by parseChapters in readChapters.
inline constexpr char kChapterList[] = "chapter-list";
inline constexpr char kCurrentVo[] = "current-vo";
inline constexpr char kPanscan[] = "panscan";
inline constexpr char kKeepAspect[] = "keepaspect";
inline constexpr char kVideoAspectOverride[] = "video-aspect-override";

// Commands.
inline constexpr char kLoadfile[] = "loadfile";
inline constexpr char kSeek[] = "seek";
inline constexpr char kStop[] = "stop";

// The render API's video output.
inline constexpr char kVoLibmpv[] = "libmpv";

} // namespace kv::mpv
