/*
 * Logs one line and returns at once, without running a frame.
 */
#include "game/shell/mainloop/MainLoop.h"

#include "engine/core/log/Log.h"

namespace zyn {

void RunMainLoop() { Log("[Main] Main loop entered; no game to start yet."); }

}  // namespace zyn
