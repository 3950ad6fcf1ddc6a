/*
 * Pure helpers that map the tab's choice indexes to kinds, ratings and chip lists and that build
 * its labels and texts. The chip rows, "Any category" and the plain "Filters" go through kv::tr,
 * while the counted Filters label, the no-match text and the section headers are joined from fixed
 * English words.
 */
#include "search_rules.h"

#include "l10n/l10n.h"

#include <QHash>
#include <algorithm>

namespace kv::search {

bool showsResults(const QString &query) {
    // Blanks do not count: " a " trims to one character, so it shows no results.
    return query.trimmed().size() >= 2;
}

std::optional<MediaKind> kindOf(int kindIndex) {
    switch (kindIndex) {
    case 1:
        return MediaKind::live;
    case 2:
        return MediaKind::movie;
    case 3:
        return MediaKind::series;
    default:
        return std::nullopt;
    }
}

std::optional<double> minRatingOf(int ratingIndex) {
    switch (ratingIndex) {
    case 1:
        return 7.0;
    case 2:
        return 8.0;
    default:
        return std::nullopt;
    }
}

namespace {
QStringList translated(std::initializer_list<const char *> texts) {
    QStringList out;
    for (const char *t : texts)
        out << kv::tr(QString::fromLatin1(t));
    return out;
}
} // namespace

QStringList kindLabels() {
    return translated({"All", "Channels", "Movies", "Series"});
}

QStringList ratingLabels() {
    return translated({"Any rating", "7 and up", "8 and up"});
}

QStringList sortLabels() {
    return translated({"Best match", "A to Z", "Top rated"});
}

QStringList categoryChips(const QStringList &names) {
    QStringList out{kv::tr(QStringLiteral("Any category"))};
    // mid takes at most maxCategoryChips names, or fewer when the list is shorter.
    out << names.mid(0, maxCategoryChips);
    return out;
}

int categoryChip(int categoryIndex, qsizetype names) {
    // For example, index 45 with 50 names gives 40, and index 3 with 2 names gives 2.
    return std::clamp(categoryIndex, 0, int(std::min<qsizetype>(names, maxCategoryChips)));
}

std::optional<QString> chosenCategory(const QStringList &names, int categoryIndex) {
    // The index counts over the whole list, not the chips, so index 45 with 50 names still gives
    // names[44].
    if (categoryIndex < 1 || categoryIndex > names.size()) return std::nullopt;
    return names.at(categoryIndex - 1);
}

int filterCount(qsizetype chosenLanguages, int categoryIndex, int ratingIndex, int sortIndex) {
    // Each filter adds at most 1: three chosen languages count once.
    return (chosenLanguages > 0 ? 1 : 0) + (categoryIndex > 0 ? 1 : 0) + (ratingIndex > 0 ? 1 : 0) +
           (sortIndex > 0 ? 1 : 0);
}

QString filtersLabel(int count) {
    // The count form is joined, not looked up.
    return count == 0 ? kv::tr(QStringLiteral("Filters")) : QStringLiteral("Filters (%1)").arg(count);
}

QString noMatchText(const QString &query, bool narrowed) {
    return QStringLiteral("Nothing matched \"") + query.trimmed() + u'"' +
           (narrowed ? QStringLiteral(" with these filters") : QString()) + u'.';
}

QString sectionHeader(MediaKind kind, qsizetype count) {
    const char *word = kind == MediaKind::live ? "Channels" : kind == MediaKind::movie ? "Movies" : "Series";
    return QString::fromLatin1(word) + QStringLiteral("  ·  ") + QString::number(count);
}

QList<LanguageChip> languageChips(const QList<QList<std::pair<const Language *, int>>> &perKind) {
    QList<const Language *> order;
    QHash<QString, int> sums;
    for (const auto &languages : perKind)
        for (const auto &[language, count] : languages) {
            // Null languages are skipped.
            if (!language) continue;
            // Chips are keyed by language code. A code seen again under another kind adds its
            // count to the first chip, which keeps its place: English with 5 channels and 3 films
            // gives one chip counting 8.
            auto it = sums.find(language->code);
            if (it == sums.end()) {
                order << language;
                sums.insert(language->code, count);
            } else {
                *it += count;
            }
        }
    QList<LanguageChip> out;
    for (const Language *l : order) {
        // The cap is applied after summing, so each kept chip counts every kind considered.
        if (out.size() == maxLanguageChips) break;
        out << LanguageChip{l->code, l->name + QStringLiteral("  ") + QString::number(sums.value(l->code))};
    }
    return out;
}

} // namespace kv::search
