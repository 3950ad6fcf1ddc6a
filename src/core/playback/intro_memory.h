#pragma once
// Skip buttons for intros and end credits: found in the stream's chapters, or remembered from a
// manual skip near the start of an episode and offered again in the series' other episodes.
// Durations and positions are whole milliseconds from the beginning of the file.
#include "util/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct Chapter {
    QString title;
    qint64 startMs = 0;
    bool operator==(const Chapter &o) const { return title == o.title && startMs == o.startMs; }
};

enum class SkipKind { intro, credits };

struct SkipHint {
    SkipKind kind = SkipKind::intro;
    qint64 targetMs = 0; // where to seek when the user accepts
    bool operator==(const SkipHint &o) const { return kind == o.kind && targetMs == o.targetMs; }
};

// A learned intro span of a series.
struct IntroWindow {
    qint64 fromMs = 0;
    qint64 toMs = 0;

    // {"f": from, "t": to} in whole milliseconds.
    Json toJson() const;
    // Throws FormatError when "f" or "t" is missing or not a number; fractions are truncated.
    static IntroWindow fromJson(const Json &j);
    bool operator==(const IntroWindow &o) const { return fromMs == o.fromMs && toMs == o.toMs; }
};

size_t qHash(const IntroWindow &w, size_t seed = 0) noexcept;

// The player's chapter-list property (a JSON array of {"time": seconds, "title"}) as chapters
// sorted by start. Anything that is not such a list gives no chapters.
QList<Chapter> parseChapters(const QString &json);

// The skip offered at a position: the chapter playing there, when its title names the credits or
// an intro and more than 2 seconds of it are left, skips to its end.
std::optional<SkipHint> skipHintAt(const QList<Chapter> &chapters, qint64 positionMs, qint64 durationMs);

// The intro learned from a manual skip forward, when it looks like one: it began in the first
// 8 minutes, spans 45 seconds to 4 minutes, in an item of at least 15 minutes.
std::optional<IntroWindow> learnIntro(qint64 fromMs, qint64 toMs, qint64 durationMs);

// The skip offered from a remembered intro (durationMs 0 or less while the player does not know
// the file's length yet).
std::optional<SkipHint> introHintFromMemory(const IntroWindow &window, qint64 positionMs, qint64 durationMs);

} // namespace kv
