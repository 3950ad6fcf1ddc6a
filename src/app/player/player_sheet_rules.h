#pragma once
// The texts and choices of the full-screen player's option sheets that follow from data alone:
// track labels, speeds, the current chapter, the past programmes of the catch-up sheet, the
// language a subtitle search asks for, and the lines of a subtitle result.
#include "metadata/subtitle_client.h"
#include "models/guide.h"
#include "playback/intro_memory.h"

#include <QList>
#include <QString>

namespace kv {

// Sleep lengths in minutes and speeds, in the sheets' order.
const QList<int> &sleepMinutes();
const QList<double> &playbackSpeeds();
// A speed as the Speed sheet writes it: at least one decimal place, then "x" (1.0x, 0.75x).
QString speedLabel(double speed);

// The label of an audio or subtitle track: "Auto" and "Off" for the ids "auto" and "no"; else the
// title and the language in capitals joined by " · "; else "Track " and the id.
QString trackLabel(const QString &id, const QString &title, const QString &lang);

// The chapter playing at `positionMs`: the last whose start is not after it, else the first.
int currentChapter(const QList<Chapter> &chapters, qint64 positionMs);

// The programmes the catch-up sheet lists: those that started within the last `days` days and not
// after `nowMs` (none when the channel cannot replay), latest first, at most `limit`.
inline constexpr int kCatchUpLimit = 40;
ProgrammeList catchUpProgrammes(const ProgrammeList &programmes, bool canCatchUp, int days, qint64 nowMs,
                                int limit = kCatchUpLimit);
// A catch-up row's second line: start " to " stop, and "  ·  on now, from the start" while it runs.
QString catchUpLine(const Programme &programme, qint64 nowMs, bool use24h);

// The language a subtitle search asks for: the first two- or three-letter code of the setting
// (which may list several, "en,eng"), lower-cased; empty when it holds none.
QString subtitleSearchLanguage(const QString &subLang);

// A subtitle result's first line (its name, else "Subtitle " and its file id) and second line
// (the language in capitals, "for the deaf and hard of hearing", the download count; joined by
// "  ·  ").
inline constexpr int kSubtitleResultLimit = 25;
QString subtitleHitTitle(const SubtitleHit &hit);
QString subtitleHitLine(const SubtitleHit &hit);

} // namespace kv
