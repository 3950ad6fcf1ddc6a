/*
 * Holds the Madlib sentence's choices, their labels, rating thresholds and mood patterns, and
 * filters the catalogue by them. madlibMatches picks the lists for the chosen kind and drops items
 * that fail the rating, era or mood tests. It then stably sorts the survivors by rating, highest
 * first. Mood patterns are tested against an item's category name, its name and its plot; category
 * names are looked up once per category and kind through the caller's function.
 */
#include "picks/madlib.h"

#include <QHash>
#include <algorithm>

namespace kv {

const QList<MadKind> &allMadKinds() {
    static const QList<MadKind> all = {MadKind::movie, MadKind::series, MadKind::live, MadKind::any};
    return all;
}

const QList<MadMood> &allMadMoods() {
    static const QList<MadMood> all = {
        MadMood::any,    MadMood::funny,       MadMood::exciting,       MadMood::scary,
        MadMood::moving, MadMood::mindBending, MadMood::familyFriendly, MadMood::true_};
    return all;
}

const QList<MadRating> &allMadRatings() {
    static const QList<MadRating> all = {MadRating::any, MadRating::good, MadRating::great};
    return all;
}

QString madKindLabel(MadKind k) {
    switch (k) {
    case MadKind::movie:
        return QStringLiteral("movie");
    case MadKind::series:
        return QStringLiteral("series");
    case MadKind::live:
        return QStringLiteral("live channel");
    case MadKind::any:
        return QStringLiteral("anything");
    }
    return {};
}

QString madMoodLabel(MadMood m) {
    switch (m) {
    case MadMood::any:
        return QStringLiteral("anything");
    case MadMood::funny:
        return QStringLiteral("funny");
    case MadMood::exciting:
        return QStringLiteral("exciting");
    case MadMood::scary:
        return QStringLiteral("scary");
    case MadMood::moving:
        return QStringLiteral("moving");
    case MadMood::mindBending:
        return QStringLiteral("mind-bending");
    case MadMood::familyFriendly:
        return QStringLiteral("family friendly");
    case MadMood::true_:
        return QStringLiteral("true");
    }
    return {};
}

const QRegularExpression *madMoodRegex(MadMood m) {
    static const auto ci = [](const char *p) {
        return QRegularExpression(QString::fromLatin1(p), QRegularExpression::CaseInsensitiveOption);
    };
    // The patterns are in MadMood order without `any`, so each mood's pattern sits one place
    // before its enum value.
    static const QRegularExpression patterns[] = {
        ci("(comed|funny|humou?r|sitcom|laugh)"),
        ci("(action|adventure|thriller|crime|war\\b|western)"),
        ci("(horror|scary|terror|haunt|slasher|ghost)"),
        ci("(drama|romanc|love|biograph)"),
        ci("(sci-?fi|science fiction|fantasy|mystery|space)"),
        ci("(famil|kids?\\b|child|animat|cartoon|disney)"),
        ci("(documentar|docu\\b|nature|history|biograph|true story|real life)"),
    };
    if (m == MadMood::any) return nullptr;
    // For example funny, value 1, gets patterns[0], and true_, value 7, gets patterns[6].
    return &patterns[int(m) - 1];
}

QString madRatingLabel(MadRating r) {
    switch (r) {
    case MadRating::any:
        return QStringLiteral("any rating");
    case MadRating::good:
        return QStringLiteral("well rated");
    case MadRating::great:
        return QStringLiteral("top rated");
    }
    return {};
}

// The bound is inclusive in madlibMatches: an item rated exactly 7.0 passes good, and one rated
// 7.9 fails great.
std::optional<double> madRatingMinimum(MadRating r) {
    switch (r) {
    case MadRating::any:
        return std::nullopt;
    case MadRating::good:
        return 7.0;
    case MadRating::great:
        return 8.0;
    }
    return std::nullopt;
}

// Each field absent from the changes keeps this sentence's value, so Changes{.mood =
// MadMood::scary} alters only the mood.
MadSentence MadSentence::copyWith(const Changes &c) const {
    return MadSentence{c.kind.value_or(kind), c.mood.value_or(mood), c.rating.value_or(rating),
                       c.era.value_or(era)};
}

ItemList madlibMatches(const MadSentence &sentence, const Catalog &catalog,
                       const CategoryNameOf &categoryName) {
    // Only kind `any` walks more than one list: films, then series, then live channels, which is
    // the order ties keep after sorting.
    QList<const ItemList *> sources;
    switch (sentence.kind) {
    case MadKind::movie:
        sources = {&catalog.movies};
        break;
    case MadKind::series:
        sources = {&catalog.series};
        break;
    case MadKind::live:
        sources = {&catalog.live};
        break;
    case MadKind::any:
        sources = {&catalog.movies, &catalog.series, &catalog.live};
        break;
    }
    const std::optional<double> minimum = madRatingMinimum(sentence.rating);
    const QRegularExpression *mood = madMoodRegex(sentence.mood);

    // Category names once per category. Kinds keep their own ids: a live and a film category may
    // share an id and still be different categories.
    QHash<QString, QString> names[3];
    // Returns a reference into the cache. An item whose category is not yet cached calls
    // categoryName once, or stores an empty name when no function was given.
    auto categoryOf = [&](const MediaItem &item) -> const QString & {
        QHash<QString, QString> &cache = names[int(item.kind)];
        auto it = cache.constFind(item.cat);
        if (it == cache.constEnd())
            it = cache.insert(item.cat, categoryName ? categoryName(item) : QString());
        return *it;
    };

    struct Kept {
        MediaItemPtr item;
        double rating;
    };
    QList<Kept> kept;
    for (const ItemList *source : sources) {
        for (const MediaItemPtr &item : *source) {
            if (!item) continue;
            // Any rating requirement drops live channels outright, before their rating is looked
            // at.
            if (minimum && (item->kind == MediaKind::live || ratingOf(*item) < *minimum)) continue;
            if (sentence.era != Era::any && !eraKeeps(sentence.era, yearOf(*item))) continue;
            // An item stays if the mood's pattern is found in its category name, its name or, when
            // it has one, its plot.
            if (mood && !mood->match(categoryOf(*item)).hasMatch() && !mood->match(item->name).hasMatch() &&
                !(item->plot && mood->match(*item->plot).hasMatch()))
                continue;
            kept.append(Kept{item, ratingOf(*item)});
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept &a, const Kept &b) { return a.rating > b.rating; });
    ItemList::Vector out;
    out.reserve(size_t(kept.size()));
    for (const Kept &k : kept)
        out.push_back(k.item);
    return ItemList(std::move(out));
}

} // namespace kv
