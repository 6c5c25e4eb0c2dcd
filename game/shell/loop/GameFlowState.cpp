/*
 * Owns the single game-flow record and, during static initialisation, hands the frame time scale
 * pointers into it, so both work on the same fields without copying.
 */
#include "game/shell/loop/GameFlowState.h"

#include "engine/cinematic/CinematicHandler.h"
#include "engine/instance/FrameTimeScale.h"

namespace zyn {

namespace {

GameFlowState g_gameFlowState;

// The frame time scale writes the record's scales from start-up on.
const bool g_timingInstalled = [] {
  GetFrameTimeScale().Install({&g_gameFlowState.gameFrameScale,
                               &g_gameFlowState.gameFrameScaleX4096,
                               &g_gameFlowState.timeMultiplier,
                               {&g_gameFlowState.rawFrameScale, &g_gameFlowState.frameScale},
                               &g_gameFlowState});
  return true;
}();

}  // namespace

GameFlowState& GetGameFlowState() { return g_gameFlowState; }

// Assigns over the record in place, so the addresses held by the frame time scale stay valid.
void ResetGameFlowState() { g_gameFlowState = GameFlowState(); }

bool IsCinematicActive() {
  const CinematicHandler* handler = g_gameFlowState.cinematicHandler;
  return handler != nullptr && handler->IsActive(false);
}

}  // namespace zyn
