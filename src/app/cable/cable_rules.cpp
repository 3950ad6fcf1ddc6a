/*
 * Pure helpers for the cable home: the start channel, clamped index stepping, swipe steps,
 * neighbour indices, a channel's category name, and the now and next programmes with their
 * progress.
 */
#include "cable_rules.h"

#include <algorithm>

namespace kv::cable {

int startIndex(const ItemList &recents, const ItemList &channels) {
    const auto recent = std::find_if(recents.begin(), recents.end(),
                                     [](const MediaItemPtr &i) { return i && i->kind == MediaKind::live; });
    // No live recent, or one missing from the list, starts at index 0.
    if (recent == recents.end()) return 0;
    const QString key = (*recent)->key();
    for (qsizetype i = 0; i < channels.size(); ++i)
        if (channels.at(i)->key() == key) return int(i);
    return 0;
}

int currentIndex(std::optional<int> stored, int length) {
    if (length <= 0) return 0;
    return std::clamp(stored.value_or(0), 0, length - 1);
}

std::optional<int> stepped(std::optional<int> stored, int delta, int length) {
    // An empty list leaves the stored value as it is. Otherwise stored 2 with delta -5 gives 0.
    if (length <= 0) return stored;
    return std::clamp(stored.value_or(0) + delta, 0, length - 1);
}

int swipeStep(double velocityY) {
    constexpr double kSwipeSpeed = 200;
    // Example: a velocity of -350 gives 1, while 150 gives 0.
    if (velocityY < -kSwipeSpeed) return 1;
    if (velocityY > kSwipeSpeed) return -1;
    return 0;
}

QList<int> neighbours(int current, int length) {
    QList<int> out;
    for (int i = current - 2; i <= current + 2; ++i)
        if (i >= 0 && i < length) out.append(i);
    return out;
}

QString categoryOf(const CategoryList &categories, const MediaItem *item) {
    if (!item) return {};
    for (const Category &c : categories)
        if (c.id == item->cat) return c.name;
    return {};
}

NowNext nowNext(const QList<EpgEntry> &entries, qint64 nowMs) {
    NowNext out;
    for (const EpgEntry &e : entries)
        if (e.isNow(nowMs)) {
            out.now = e;
            break;
        }
    for (const EpgEntry &e : entries)
        if (out.now ? e.start >= out.now->stop : e.start > nowMs) {
            out.next = e;
            break;
        }
    return out;
}

double elapsed(const EpgEntry &entry, qint64 nowMs) {
    const qint64 done = (nowMs - entry.start) / 1000;
    // This works in whole seconds, with a length of at least 1: start 0, stop 3,600,000 and now
    // 900,000 give 0.25.
    const qint64 length = std::max<qint64>(1, (entry.stop - entry.start) / 1000);
    return std::clamp(double(done) / double(length), 0.0, 1.0);
}

int minutesLeft(const EpgEntry &entry, qint64 nowMs) {
    // Minutes are truncated, so 119,999 ms left gives 1.
    const qint64 left = (entry.stop - nowMs) / 60'000;
    return int(std::clamp<qint64>(left, 0, 9999));
}

} // namespace kv::cable
