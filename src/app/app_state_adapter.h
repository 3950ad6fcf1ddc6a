#pragma once
// The application state as start-up and the root view reach it.
#include "app_state_startup.h"

#include <memory>

namespace kv {

// Makes the application's one AppState.
std::unique_ptr<IAppStateStartup> createApplicationState();

} // namespace kv
