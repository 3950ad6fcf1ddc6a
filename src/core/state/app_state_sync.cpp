// AppState and the sync: which provider password this device keeps for a source that a sync run
// wrote again.
#include "models/media.h"
#include "state/app_state_p.h"
#include "sync/sync_policy.h"

namespace kv::appstate {

bool keepsPassword(const Source &stored, const Source &mine) {
    Source a = stored;
    Source b = mine;
    a.pass.clear();
    b.pass.clear();
    return a.name == b.name && SyncPolicy::passwordBinding(a.toJson()) == SyncPolicy::passwordBinding(b.toJson());
}

} // namespace kv::appstate
