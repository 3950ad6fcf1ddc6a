#pragma once
// An episode of a series with the playable item made for it, as the series page hands its
// episodes to the watch page.
#include "models/media.h"

namespace kv {

struct WatchEpisode {
    Episode episode;
    MediaItemPtr item; // the playable item made for the episode
};

} // namespace kv
