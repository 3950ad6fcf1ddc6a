#pragma once
// Folding of duplicate live channels (the same channel in HD and SD, as a backup feed, in two
// categories, written differently) into one channel with alternates, and the picture-quality rank
// of a channel name.
#include "models/media.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace kv {

// 4 for UHD/4K/8K/2160p, 3 for FHD/1080p, 2 for HD/720p, 0 for SD/576p/480p, else 1.
int channelQuality(const QString &name);

// channelQuality of the item's name, computed once per item object.
int channelQualityOf(const MediaItem &item);

// The name by which copies of one channel are grouped: the normalised name without its quality and
// role words (hd, 1080p, backup, h 265, 50 fps, ...), or the normalised name itself when nothing
// else is left.
QString channelGroupKey(const QString &name);

struct MergedChannels {
    ItemList channels;                   // one per group, in order of each group's first copy
    QHash<QString, ItemList> alternates; // key of a kept channel -> its other copies, best first
};

// Groups copies by channelGroupKey and keeps the best working one of each group (working before
// dead, then higher quality, then earlier), which borrows a missing poster or guide id from the
// other copies. When nothing merges, the very same list comes back.
MergedChannels mergeDuplicateChannels(const ItemList &channels, const QSet<QString> &deadKeys);

} // namespace kv
