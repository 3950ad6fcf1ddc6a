// AppState and the sync: which provider password this device keeps for a source that a sync run
// wrote again.
#include "models/media.h"
#include "state/app_state_p.h"
#include "sync/sync_policy.h"

namespace kv::appstate {

bool keepsPassword(const Source &stored, const Source &mine) {
    return stored.name == mine.name &&
           SyncPolicy::passwordBinding(stored.toJson()) == SyncPolicy::passwordBinding(mine.toJson());
}

} // namespace kv::appstate
