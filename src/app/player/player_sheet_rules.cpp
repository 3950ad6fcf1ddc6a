/*
 * Functions that turn data alone into the option sheets' texts and choices; they keep no state
 * beyond the two fixed lists, which are built once and returned by reference.
 */
#include "player_sheet_rules.h"

#include "l10n/l10n.h"
#include "util/time_format.h"

#include <QRegularExpression>
#include <algorithm>

namespace kv {

namespace {
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
}

const QList<int> &sleepMinutes() {
    static const QList<int> minutes{15, 30, 45, 60, 90};
    return minutes;
}

const QList<double> &playbackSpeeds() {
    static const QList<double> speeds{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return speeds;
}

QString speedLabel(double speed) {
    // Two decimals, then trailing zeros dropped down to one: 1.00 gives 1.0x, 1.50 gives 1.5x,
    // 0.75 stays 0.75x.
    QString text = QString::number(speed, 'f', 2);
    while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text + u'x';
}

QString trackLabel(const QString &id, const QString &title, const QString &lang) {
    if (id == QLatin1String("auto")) return kv::tr(QStringLiteral("Auto"));
    if (id == QLatin1String("no")) return kv::tr(QStringLiteral("Off"));
    QStringList parts;
    if (!title.isEmpty()) parts << title;
    if (!lang.isEmpty()) parts << lang.toUpper();
    if (!parts.isEmpty()) return parts.join(QStringLiteral(" · "));
    return QStringLiteral("Track ") + id;
}

int currentChapter(const QList<Chapter> &chapters, qint64 positionMs) {
    int current = 0;
    // The last chapter in list order whose start is not after the position wins; a position before
    // every start gives 0.
    for (int i = 0; i < chapters.size(); ++i)
        if (chapters[i].startMs <= positionMs) current = i;
    return current;
}

ProgrammeList catchUpProgrammes(const ProgrammeList &programmes, bool canCatchUp, int days, qint64 nowMs,
                                int limit) {
    ProgrammeList out;
    if (!canCatchUp || days <= 0) return out;
    // The lower bound is exclusive and now inclusive: with one day and now at 100,000,000 ms,
    // starts from 13,600,001 to 100,000,000 qualify.
    const qint64 from = nowMs - qint64(days) * kDayMs;
    for (const Programme &p : programmes)
        if (p.start <= nowMs && p.start > from) out.append(p);
    // Reversing turns a guide in start order into latest first, so the cut to limit keeps the
    // latest programmes.
    std::reverse(out.begin(), out.end());
    if (out.size() > limit) out.resize(limit);
    return out;
}

QString catchUpLine(const Programme &programme, qint64 nowMs, bool use24h) {
    QString line = fmtTime(programme.start, use24h) + QStringLiteral(" to ") + fmtTime(programme.stop, use24h);
    if (nowMs < programme.stop) line += QStringLiteral("  ·  on now, from the start");
    return line;
}

QString subtitleSearchLanguage(const QString &subLang) {
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}$"));
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // "English, de" splits into "English" and "de"; the first is too long to be a code, so "de"
    // comes back.
    for (const QString &part : subLang.split(separators, Qt::SkipEmptyParts))
        if (code.match(part).hasMatch()) return part.toLower();
    return {};
}

QString subtitleHitTitle(const SubtitleHit &hit) {
    return hit.name.isEmpty() ? QStringLiteral("Subtitle ") + hit.fileId : hit.name;
}

QString subtitleHitLine(const SubtitleHit &hit) {
    QStringList parts;
    if (!hit.language.isEmpty()) parts << hit.language.toUpper();
    if (hit.hearingImpaired) parts << QStringLiteral("for the deaf and hard of hearing");
    if (hit.downloads > 0) parts << QString::number(hit.downloads) + QStringLiteral(" downloads");
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace kv
