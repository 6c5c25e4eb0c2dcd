/*
 * Serves the game flow's world state to scripts as their pause state.
 */
#include "game/shell/timing/GameScriptPauseState.h"

#include "engine/script/natives/events/ScriptPauseState.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {

namespace {

// PauseState passes the world state on untranslated, so the two constants have to match; the build
// stops if one changes.
static_assert(kWorldPausedOrLoading == kScriptFrozenPauseState);

class FlowPauseState final : public ScriptPauseState {
 public:
  uint32_t PauseState() const override { return GetGameFlowState().worldState; }
};

}  // namespace

ScriptPauseState& GetGameScriptPauseState() {
  static FlowPauseState state;
  return state;
}

void InstallGameScriptPauseState() { ScriptPauseStateSlot().Install(GetGameScriptPauseState()); }

}  // namespace zyn
