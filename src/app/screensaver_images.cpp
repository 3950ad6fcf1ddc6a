/*
 * Chooses screensaver pictures by spreading picks evenly over each shelf's posters. The day of the
 * month shifts the starting offset, so the picks change from day to day. Films, series and
 * channels are picked separately and concatenated.
 */
#include "screensaver_images.h"

#include <QDate>
#include <algorithm>

namespace kv {

QStringList pickPosters(const ItemList &items, int count, int dayOfMonth) {
    QStringList withPoster;
    for (const MediaItemPtr &item : items)
        if (item && item->poster && !item->poster->isEmpty()) withPoster.append(*item->poster);
    QStringList out;
    if (withPoster.isEmpty() || count <= 0) return out;
    // For example, 50 posters with a count of 24 give step 2. Day 15 starts at 15 % 2 = 1 and
    // takes indexes 1, 3, ..., 47, which is 24 posters. With fewer posters than count, step is 1
    // and every poster is taken from index 0.
    const qsizetype step = std::max<qsizetype>(1, withPoster.size() / count);
    for (qsizetype i = dayOfMonth % step; i < withPoster.size() && out.size() < count; i += step)
        out.append(withPoster.at(i));
    return out;
}

QStringList screensaverImages(const Catalog &shown, int dayOfMonth) {
    // The order is films, then series, then channels, so at most 44 pictures result.
    return pickPosters(shown.movies, 24, dayOfMonth) + pickPosters(shown.series, 12, dayOfMonth) +
           pickPosters(shown.live, 8, dayOfMonth);
}

QStringList screensaverImages(const Catalog &shown) {
    return screensaverImages(shown, QDate::currentDate().day());
}

} // namespace kv
