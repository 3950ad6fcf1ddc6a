#pragma once
// The rules of the search tab that need no state: which query shows results, the chips' labels,
// the filter count and the Filters button's label, the chosen category, the language chips and
// the texts of an empty answer and of the section headers.
#include "library/language.h"
#include "models/media.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kv::search {

// At most this many category chips after "Any category", and this many language chips.
inline constexpr int maxCategoryChips = 40;
inline constexpr int maxLanguageChips = 24;

// Results show once the query, trimmed at both ends, has at least two characters; before that the
// recent searches do, and no search runs.
bool showsResults(const QString &query);

// The kind of a kind index: none for 0 (All), then live, movie, series.
std::optional<MediaKind> kindOf(int kindIndex);
// The minimum rating of a rating index: none, 7.0 or 8.0.
std::optional<double> minRatingOf(int ratingIndex);

// The three fixed chip rows, translated.
QStringList kindLabels();
QStringList ratingLabels();
QStringList sortLabels();

// "Any category" (translated) and the first 40 names.
QStringList categoryChips(const QStringList &names);
// The chip shown selected for a category index: the index clamped to 0 .. min(names, 40).
int categoryChip(int categoryIndex, qsizetype names);
// The chosen category: the name at (index - 1) of the whole list when the index is 1 .. names.
std::optional<QString> chosenCategory(const QStringList &names, int categoryIndex);

// How many filters are on: languages chosen, a category, a minimum rating, a sort other than the
// best match (the kind never counts).
int filterCount(qsizetype chosenLanguages, int categoryIndex, int ratingIndex, int sortIndex);
// "Filters" (translated) with no filter on, else "Filters (n)".
QString filtersLabel(int count);

// The text of an empty answer: Nothing matched "<trimmed query>", with " with these filters" when
// a filter is on or a kind is chosen, and a full stop.
QString noMatchText(const QString &query, bool narrowed);

// A section's header: "Channels", "Movies" or "Series", "  ·  " and its number of items.
QString sectionHeader(MediaKind kind, qsizetype count);

struct LanguageChip {
    QString code;
    QString label; // the language's name, two blanks and its number of items
    bool operator==(const LanguageChip &o) const = default;
};
// The language chips of the kinds considered (each kind's languages, most frequent first): the
// distinct languages in order of first appearance, at most 24, each with the sum of its counts.
QList<LanguageChip> languageChips(const QList<QList<std::pair<const Language *, int>>> &perKind);

} // namespace kv::search
