/*
 * Finds sports events in the guide for the Matchday home. Each live channel's programmes that
 * overlap the time frame are filtered: on a channel whose category or name names a sport, every
 * programme is tested, and elsewhere only head-to-head titles are. A sport is then taken from the
 * title or the channel context. Programmes with the same normalized title and the same 10-minute
 * start slot become one event. Each event's channels are deduplicated and ranked, and the events
 * are put in order: live ones first, then by start.
 */
#include "guide/matchday.h"
#include "library/channel_merge.h"
#include "library/search.h"

#include <QSet>
#include <algorithm>

namespace kv {

namespace {
// Every pattern here is matched without regard to case.
QRegularExpression ci(const char *pattern) {
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption);
}

// A standalone v, vs, vs. or x, or a hyphen or en dash with white space on both sides.
const QRegularExpression &versusPattern() {
    // The \b on both sides means a lone "x" or "v" counts, as in "A x B", but not an x inside a
    // word.
    static const QRegularExpression re = ci("\\b(v|vs|vs\\.|x)\\b|\\s-\\s|\\s\u2013\\s");
    return re;
}

// Counts `other` too, so generic words such as "sport" make a channel a sports channel.
bool anySport(const QString &text) {
    for (Sport s : allSports())
        if (sportRegex(s).match(text).hasMatch()) return true;
    return false;
}

// Skips `other`, so a specific sport named later in a text can still win over a generic word.
std::optional<Sport> namedSport(const QString &text) {
    for (Sport s : allSports())
        if (s != Sport::other && sportRegex(s).match(text).hasMatch()) return s;
    return std::nullopt;
}

struct Entry {
    MediaItemPtr channel;
    Programme programme;
    Sport sport;
};
} // namespace

const QList<Sport> &allSports() {
    static const QList<Sport> all = {Sport::football, Sport::basketball, Sport::tennis,
                                     Sport::racing,   Sport::fighting,   Sport::american,
                                     Sport::baseball, Sport::hockey,     Sport::other};
    return all;
}

QString sportLabel(Sport s) {
    switch (s) {
    case Sport::football:
        return QStringLiteral("Football");
    case Sport::basketball:
        return QStringLiteral("Basketball");
    case Sport::tennis:
        return QStringLiteral("Tennis");
    case Sport::racing:
        return QStringLiteral("Racing");
    case Sport::fighting:
        return QStringLiteral("Fighting");
    case Sport::american:
        return QStringLiteral("American football");
    case Sport::baseball:
        return QStringLiteral("Baseball");
    case Sport::hockey:
        return QStringLiteral("Hockey");
    case Sport::other:
        return QStringLiteral("Other sport");
    }
    return {};
}

const QRegularExpression &sportRegex(Sport s) {
    // Indexed by int(s), so the rows must follow the Sport enum order: football first, the `other`
    // row last.
    static const QRegularExpression patterns[] = {
        ci("(football|soccer|fútbol|futbol|liga|premier league|bundesliga|serie a|ligue 1|champions league|"
           "europa league|uefa|fifa|copa|eredivisie|mls)"),
        ci("(basketball|\\bnba\\b|euroleague|\\bwnba\\b|ncaa basketball)"),
        ci("(tennis|atp|wta|roland garros|wimbledon|davis cup|us open|australian open)"),
        ci("(formula|\\bf1\\b|motogp|nascar|indycar|rally|racing|grand prix)"),
        ci("(\\bufc\\b|boxing|\\bwwe\\b|\\bmma\\b|wrestling)"),
        ci("(\\bnfl\\b|ncaa football|super bowl)"),
        ci("(baseball|\\bmlb\\b)"),
        ci("(hockey|\\bnhl\\b)"),
        ci("(sport|golf|cricket|rugby|cycling|athletics|olympic|darts|snooker|handball|volleyball)"),
    };
    return patterns[int(s)];
}

std::optional<Sport> sportOf(const QString &title, const QString &context) {
    // The title is checked before the context: "Champions League: A v B" on a channel in a
    // basketball category is football.
    if (auto s = namedSport(title)) return s;
    if (auto s = namedSport(context)) return s;
    const QRegularExpression &other = sportRegex(Sport::other);
    if (other.match(title).hasMatch() || other.match(context).hasMatch()) return Sport::other;
    return std::nullopt;
}

bool isSportCategory(const QString &categoryName) {
    return anySport(categoryName);
}

QDateTime matchdayFrameEnd(const QDateTime &now) {
    // Today's local midnight plus 100,800,000 ms (28 hours); at 21:00 the frame ends at 04:00
    // tomorrow, and it ends an hour off that on a day when the clocks change.
    const QDateTime midnight = now.toLocalTime().date().startOfDay();
    return QDateTime::fromMSecsSinceEpoch(midnight.toMSecsSinceEpoch() + 100'800'000);
}

QList<MatchEvent> buildMatchday(const CategoryNameOf &categoryName, const ItemList &liveChannels,
                                const ItemTest &isFavorite, const QDateTime &now,
                                const ProgrammesOf &programmesFor, const QDateTime &frameEnd) {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 endMs = frameEnd.toMSecsSinceEpoch();

    QList<QString> order; // group keys in order of first insertion
    QHash<QString, QList<Entry>> groups;
    // With no programme source, no events are made.
    if (programmesFor) {
        for (const MediaItemPtr &ch : liveChannels) {
            if (!ch) continue;
            const QString category = categoryName ? categoryName(*ch) : QString();
            const bool sportsChannel = anySport(category.toLower()) || anySport(ch->name);
            // Context is built only for sports channels, so an ordinary channel's name never
            // supplies the sport.
            const QString context = sportsChannel ? category + u' ' + ch->name : QString();
            for (const Programme &p : programmesFor(*ch)) {
                // A programme is kept when it overlaps [now, frame end): one that began earlier
                // but is still running counts.
                if (p.stop < nowMs || p.start >= endMs) continue;
                // Off sports channels only head-to-head titles count; that test is the cheaper one.
                if (!sportsChannel && !versusPattern().match(p.title).hasMatch()) continue;
                const std::optional<Sport> sport = sportOf(p.title, context);
                if (!sport) continue;
                // The start is cut into 10-minute slots of epoch time: starts at 12:03 and 12:07
                // share a slot, while 12:08 and 12:11 fall into different ones.
                const QString key = normalizeSearch(p.title) + u'|' + QString::number(p.start / 600'000);
                auto it = groups.find(key);
                if (it == groups.end()) {
                    order.append(key);
                    it = groups.insert(key, {});
                }
                it->append(Entry{ch, p, *sport});
            }
        }
    }

    QList<MatchEvent> events;
    events.reserve(order.size());
    for (const QString &key : order) {
        const QList<Entry> &group = groups[key];
        // The first entry found for the group gives the event's title, sport and times.
        const Entry &first = group.first();
        MatchEvent e{first.programme.title, first.sport, first.programme.start, first.programme.stop, {}};
        QSet<QString> seen;
        // A channel that appears more than once in a group is listed only once, by its key.
        for (const Entry &x : group)
            if (!seen.contains(x.channel->key())) {
                seen.insert(x.channel->key());
                e.channels.append(x.channel);
            }
        struct Rank {
            bool favorite;
            int quality;
        };
        QHash<const MediaItem *, Rank> ranks;
        for (const MediaItemPtr &c : e.channels)
            ranks.insert(c.get(), Rank{isFavorite && isFavorite(*c), channelQualityOf(*c)});
        // Favorites come first, then higher quality; the stable sort keeps the order found among
        // equals.
        std::stable_sort(e.channels.begin(), e.channels.end(),
                         [&](const MediaItemPtr &a, const MediaItemPtr &b) {
                             const Rank ra = ranks.value(a.get()), rb = ranks.value(b.get());
                             if (ra.favorite != rb.favorite) return ra.favorite;
                             return ra.quality > rb.quality;
                         });
        events.append(std::move(e));
    }
    // Live events come first, then by start; ties keep their order.
    std::stable_sort(events.begin(), events.end(), [nowMs](const MatchEvent &a, const MatchEvent &b) {
        const bool la = a.isLive(nowMs), lb = b.isLive(nowMs);
        if (la != lb) return la;
        return a.start < b.start;
    });
    return events;
}

QString matchTimeLabel(const MatchEvent &event, const QDateTime &now, bool use24h) {
    if (event.isLive(now)) return QStringLiteral("NOW");
    // The start is shown in local time.
    const QTime t = QDateTime::fromMSecsSinceEpoch(event.start).time();
    const QString mm = QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (use24h) return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(mm);
    // Hours 0 and 12 show as 12 and 13 as 1; no AM or PM marker is added.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2").arg(h12).arg(mm);
}

} // namespace kv
