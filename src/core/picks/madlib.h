#pragma once
// The Madlib home's sentence ("I want a <kind> that is <mood>, <rating>, from <era>") and the
// items that fit it.
#include "models/media.h"
#include "library/vod_filter.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

namespace kv {

enum class MadKind { movie, series, live, any };
enum class MadMood { any, funny, exciting, scary, moving, mindBending, familyFriendly, true_ };
enum class MadRating { any, good, great };

const QList<MadKind> &allMadKinds();
const QList<MadMood> &allMadMoods();
const QList<MadRating> &allMadRatings();

// "movie", "series", "live channel", "anything".
QString madKindLabel(MadKind k);
// "anything", "funny", ..., "true".
QString madMoodLabel(MadMood m);
// The mood's pattern (case-insensitive, searched anywhere), or null for `any`.
const QRegularExpression *madMoodRegex(MadMood m);
// "any rating", "well rated", "top rated".
QString madRatingLabel(MadRating r);
// The least rating asked for, or none for `any`.
std::optional<double> madRatingMinimum(MadRating r);

struct MadSentence {
    MadKind kind = MadKind::any;
    MadMood mood = MadMood::any;
    MadRating rating = MadRating::any;
    Era era = Era::any;

    struct Changes {
        std::optional<MadKind> kind = std::nullopt;
        std::optional<MadMood> mood = std::nullopt;
        std::optional<MadRating> rating = std::nullopt;
        std::optional<Era> era = std::nullopt;
    };
    MadSentence copyWith(const Changes &c) const;
    bool operator==(const MadSentence &o) const = default;
};

using CategoryNameOf = std::function<QString(const MediaItem &item)>;

// The items of the catalogue that fit the sentence, best rated first (equal ratings keep the
// order of films, series, live channels).
ItemList madlibMatches(const MadSentence &sentence, const Catalog &catalog,
                       const CategoryNameOf &categoryName);

} // namespace kv
