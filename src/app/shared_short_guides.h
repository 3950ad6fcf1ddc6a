#pragma once
// The one queue of short guides (now and next) that every channel row and card of an application
// state asks through: the browse lists, the homes and the guide's list share its requests and its
// answers. Views say what is on screen (show/hide); the queue asks only for that, after scrolling
// settles, a few at a time (guide/short_guide_queue.h).
#include "guide/short_guide_queue.h"

namespace kv {

class AppState;

// The queue of `app`, made on first use and owned by it; asks `AppState::epg`. Null without a state.
ShortGuideQueue *sharedShortGuides(AppState *app);

} // namespace kv
