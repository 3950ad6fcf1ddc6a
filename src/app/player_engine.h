#pragma once
// The player engine (libmpv) and the process-wide flag that lets muted live previews play.
namespace kv {

// Checks that libmpv can make and start a player here; true when it can.
bool initPlayerEngine();

// False until start-up has initialised the player engine; live previews play nothing before.
bool livePreviewReady();
void setLivePreviewReady(bool ready);

} // namespace kv
