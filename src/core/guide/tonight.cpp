/*
 * Builds the Tonight picks. buildTonight gathers the channels to scan and turns each of their
 * programmes that fits the chosen day into a scored candidate. It keeps the best few under
 * per-channel and per-title limits, orders them by start, and then adds resume and saved titles
 * for Now and Tonight. titleKey supplies the duplicate test, reasonFor and _when supply the reason
 * texts, and tonightDayEnd fixes where tonight stops.
 */
#include "guide/tonight.h"
#include "util/text.h"

#include <QSet>
#include <algorithm>

namespace kv {

namespace {
constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;
// Only the last pass over the shown list checks this bound; the passes for favorites and recents
// add the user's own channels without limit.
constexpr qsizetype kScanLimit = 80;
// Programme entries: at most 6 in all, and at most 2 from any one channel.
constexpr qsizetype kPicks = 6;
constexpr int kPerChannel = 2;

struct Candidate {
    MediaItemPtr channel;
    Programme programme;
    TonightKind kind;
    // weight is 3 for a favorite channel, 2 for a recent one and 0 otherwise; score is the ranking
    // value built on it.
    int weight;
    double score;
};

// Lower-case, every run of characters other than a-z and 0-9 as one space, trimmed. A title
// written wholly in other scripts would come out empty and make all such titles "the same", so
// it is compared as it is written (lower-cased) instead.
QString titleKey(const QString &title) {
    const QString lower = title.toLower();
    QString out;
    out.reserve(lower.size());
    bool gap = false;
    for (QChar c : lower) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            // A space is written only between two kept runs, so leading and trailing gaps vanish:
            // "The News!!" becomes "the news".
            if (gap && !out.isEmpty()) out += u' ';
            gap = false;
            out += c;
        } else {
            gap = true;
        }
    }
    return out.isEmpty() ? trimmed(lower) : out;
}

// The text depends on kind and weight. Resume and saved entries get their texts in buildTonight,
// so they give an empty string here.
QString reasonFor(TonightKind kind, int weight, const Programme &p, const QDateTime &now) {
    switch (kind) {
    case TonightKind::live:
        if (weight == 3) return QStringLiteral("It is on now, on a channel in your favorites.");
        if (weight == 2) return QStringLiteral("It is on now, on a channel you watched lately.");
        return QStringLiteral("It is on now.");
    case TonightKind::upcoming:
        if (weight == 3) return QStringLiteral("On a channel in your favorites.");
        if (weight == 2) return QStringLiteral("On a channel you watched lately.");
        return QStringLiteral("Starts ") + _when(QDateTime::fromMSecsSinceEpoch(p.start), now) + u'.';
    case TonightKind::archive:
        return QStringLiteral("You can watch it from the provider's archive.");
    case TonightKind::resume:
    case TonightKind::saved:
        break;
    }
    return {};
}
} // namespace

QString tonightDayLabel(TonightDay d) {
    switch (d) {
    case TonightDay::now:
        return QStringLiteral("Now");
    case TonightDay::tonight:
        return QStringLiteral("Tonight");
    case TonightDay::tomorrow:
        return QStringLiteral("Tomorrow");
    case TonightDay::catchUp:
        return QStringLiteral("Catch-up");
    }
    return {};
}

QDateTime tonightDayEnd(const QDateTime &now) {
    // startOfDay also copes with zones whose clocks skip midnight itself.
    const QDateTime midnight = now.toLocalTime().date().startOfDay();
    return QDateTime::fromMSecsSinceEpoch(midnight.toMSecsSinceEpoch() + kDayMs + 4 * kHourMs);
}

QString _when(const QDateTime &start, const QDateTime &now) {
    // Whole minutes, truncated: 130 minutes 59 seconds ahead gives 130, shown as "in 2 h 10 min";
    // 1440 minutes or more gives "tomorrow".
    const qint64 m = (start.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) / 60'000;
    if (m < 60) return QStringLiteral("in %1 min").arg(m);
    if (m > 1439) return QStringLiteral("tomorrow");
    return QStringLiteral("in %1 h %2 min").arg(m / 60).arg(m % 60);
}

QList<TonightEntry> buildTonight(const CatchUpTest &catchUpFor, const ItemList &liveChannels, TonightDay day,
                                 const ItemList &favorites, const QDateTime &now,
                                 const ProgrammesOf &programmesFor, const ItemList &recents,
                                 const ResumeOf &resumeFor) {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 dayEnd = tonightDayEnd(now).toMSecsSinceEpoch();

    QSet<QString> favoriteKeys, recentKeys;
    for (const MediaItemPtr &f : favorites)
        if (f) favoriteKeys.insert(f->key());
    for (const MediaItemPtr &r : recents)
        if (r) recentKeys.insert(r->key());
    // A channel that is both a favorite and a recent weighs 3.
    auto weightOf = [&](const QString &key) {
        return favoriteKeys.contains(key) ? 3 : recentKeys.contains(key) ? 2 : 0;
    };

    // Channels to scan: the user's own first, then the rest of the shown list up to a bound.
    QList<MediaItemPtr> scan;
    QSet<QString> scanned;
    auto addChannel = [&](const MediaItemPtr &ch) {
        if (!ch || ch->kind != MediaKind::live) return;
        const QString key = ch->key();
        if (scanned.contains(key)) return;
        scanned.insert(key);
        scan.append(ch);
    };
    // Scan order: the user's channels in their shown-list order, then favorites and recents
    // missing from that list, then the rest. addChannel drops non-live items and repeats.
    for (const MediaItemPtr &ch : liveChannels)
        if (ch && weightOf(ch->key()) > 0) addChannel(ch);
    for (const MediaItemPtr &f : favorites)
        addChannel(f);
    for (const MediaItemPtr &r : recents)
        addChannel(r);
    for (const MediaItemPtr &ch : liveChannels) {
        if (scan.size() >= kScanLimit) break;
        addChannel(ch);
    }

    QList<Candidate> candidates;
    if (programmesFor) {
        for (const MediaItemPtr &ch : scan) {
            const int weight = weightOf(ch->key());
            for (const Programme &p : programmesFor(*ch)) {
                const qint64 minutes = (p.stop - p.start) / 60'000;
                // Programmes shorter than 5 whole minutes are never picked.
                if (minutes < 5) continue;
                // On now: the start is inclusive and the stop exclusive.
                const bool onNow = p.start <= nowMs && nowMs < p.stop;
                std::optional<TonightKind> kind;
                switch (day) {
                case TonightDay::now:
                    if (onNow) kind = TonightKind::live;
                    break;
                case TonightDay::tonight:
                    if (onNow)
                        kind = TonightKind::live;
                    else if (nowMs <= p.start && p.start < dayEnd)
                        kind = TonightKind::upcoming;
                    break;
                case TonightDay::tomorrow:
                    // Tomorrow is the 24 hours after tonight's end, 04:00 to 04:00 on an ordinary
                    // day.
                    if (dayEnd <= p.start && p.start < dayEnd + kDayMs) kind = TonightKind::upcoming;
                    break;
                case TonightDay::catchUp:
                    // Catch-up takes programmes that ended within the last 24 hours and that
                    // catchUpFor accepts; without a test, none qualify.
                    if (p.stop <= nowMs && p.stop >= nowMs - kDayMs && catchUpFor && catchUpFor(*ch, p))
                        kind = TonightKind::archive;
                    break;
                }
                if (!kind) continue;
                // Score example: a favorite channel (3), a 90-minute programme (+1.5), a 20:00
                // local start (+0.5) and on now (+0.5) give 5.5. A 20-minute upcoming programme at
                // 14:00 on an unweighted channel gives -1; lengths from 25 to 74 minutes add 0.5.
                double score = weight;
                score += minutes >= 75 ? 1.5 : minutes < 25 ? -1.0 : 0.5;
                const int hour = QDateTime::fromMSecsSinceEpoch(p.start).time().hour();
                if (hour >= 18 && hour <= 23) score += 0.5;
                if (*kind == TonightKind::live) score += 0.5;
                candidates.append(Candidate{ch, p, *kind, weight, score});
            }
        }
    }

    // Best score first, and earlier start among equal scores. The stable sort keeps scan order
    // beyond that.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.score != b.score) return a.score > b.score;
        return a.programme.start < b.programme.start;
    });

    QList<Candidate> picks;
    QHash<QString, int> perChannel;
    QSet<QString> titles;
    for (const Candidate &c : candidates) {
        if (picks.size() >= kPicks) break;
        const QString key = c.channel->key();
        // A candidate skipped for its channel's cap does not reserve its title, so another channel
        // can still supply that title.
        if (perChannel.value(key) >= kPerChannel) continue;
        const QString title = titleKey(c.programme.title);
        // Titles compare by titleKey, so a programme shown on several channels is picked once,
        // from its best-scoring candidate.
        if (titles.contains(title)) continue;
        titles.insert(title);
        ++perChannel[key];
        picks.append(c);
    }
    const bool latestFirst = day == TonightDay::catchUp;
    // The chosen picks are shown in time order, with the most recent first for catch-up.
    std::stable_sort(picks.begin(), picks.end(), [latestFirst](const Candidate &a, const Candidate &b) {
        return latestFirst ? a.programme.start > b.programme.start : a.programme.start < b.programme.start;
    });

    QList<TonightEntry> out;
    for (const Candidate &c : picks)
        out.append(
            TonightEntry{c.kind, c.channel, c.programme, reasonFor(c.kind, c.weight, c.programme, now)});

    // Now adds at most one non-live recent, and only one for which resumeFor gives a value.
    // Tonight adds up to two non-live recents without asking resumeFor.
    if (day == TonightDay::now || day == TonightDay::tonight) {
        QSet<QString> added;
        const int resumeMax = day == TonightDay::now ? 1 : 2;
        int resumes = 0;
        for (const MediaItemPtr &r : recents) {
            if (resumes >= resumeMax) break;
            if (!r || r->kind == MediaKind::live || added.contains(r->key())) continue;
            if (day == TonightDay::now && !(resumeFor && resumeFor(*r))) continue;
            added.insert(r->key());
            out.append(TonightEntry{TonightKind::resume, r, std::nullopt,
                                    QStringLiteral("You are partway through this.")});
            ++resumes;
        }
        // Saved entries are up to two non-live favorites that were not already added as resume
        // entries.
        if (day == TonightDay::tonight) {
            int saved = 0;
            for (const MediaItemPtr &f : favorites) {
                if (saved >= 2) break;
                if (!f || f->kind == MediaKind::live || added.contains(f->key())) continue;
                added.insert(f->key());
                out.append(TonightEntry{TonightKind::saved, f, std::nullopt,
                                        QStringLiteral("You saved this to My List.")});
                ++saved;
            }
        }
    }
    return out;
}

QString tonightTimeLabel(const TonightEntry &entry, const std::function<QString(const QDateTime &)> &format) {
    // Resume and saved entries carry no programme, so they get the fixed label.
    if (!entry.programme) return QStringLiteral("Any time");
    return format(QDateTime::fromMSecsSinceEpoch(entry.programme->start));
}

} // namespace kv
