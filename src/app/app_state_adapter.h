#pragma once
// The application state as start-up and the root view reach it.
#include "app_state_startup.h"

#include <memory>

namespace kv {

class PrefsStore;
class SecretStore;

// Makes the application's one AppState over the store (the process-wide one when null) and the
// keychain.
std::unique_ptr<IAppStateStartup> createApplicationState(PrefsStore *store, SecretStore *secrets);

} // namespace kv
