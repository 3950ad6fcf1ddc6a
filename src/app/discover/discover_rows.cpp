/*
 * Turns a finished Discover load into rows of cards, pairing each listed title with the library's
 * item through the matcher, and formats the about sheet's texts.
 */
#include "discover_rows.h"

#include "l10n/l10n.h"

namespace kv::discover {

bool allFailed(const Loaded &lists) {
    for (const auto &list : lists)
        if (list) return false;
    return true;
}

QList<Row> buildRows(const Loaded &lists, const LibraryMatcher &matcher, bool ownedOnly) {
    QList<Row> rows;
    // The bound on kLists keeps the title lookup in range when the load holds more entries than
    // there are lists; such extra entries are ignored.
    for (qsizetype i = 0; i < lists.size() && i < qsizetype(kLists.size()); ++i) {
        if (!lists.at(i)) continue;
        Row row;
        row.list = int(i);
        row.title = kv::tr(QString::fromLatin1(kLists[size_t(i)].title));
        for (const DiscoverTitle &title : *lists.at(i)) {
            MediaItemPtr item = matcher.find(title);
            // Without owned-only, a title the library lacks still gets a card, with a null item.
            if (ownedOnly && !item) continue;
            row.cards.append(Card{title, std::move(item)});
        }
        if (!row.cards.isEmpty()) rows.append(std::move(row));
    }
    return rows;
}

QString aboutHeading(const DiscoverTitle &title) {
    // A title with year 1999 gives "Title (1999)"; without a year, only the title.
    return title.year ? title.title + QStringLiteral(" (") + QString::number(*title.year) + u')' : title.title;
}

QString voteText(const DiscoverTitle &title) {
    return title.voteAverage ? QStringLiteral("★ ") + QString::number(*title.voteAverage, 'f', 1) : QString();
}

QString aboutText(const DiscoverTitle &title) {
    return title.overview.isEmpty() ? kv::tr(QStringLiteral("No description from your provider yet."))
                                    : title.overview;
}

} // namespace kv::discover
