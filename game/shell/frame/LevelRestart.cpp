#include "game/shell/frame/LevelRestart.h"

#include "engine/world/GameInformation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {

namespace {

// The level's state goes and the level change of `kind` (a restart becomes kind 5 when
// a restart checkpoint exists) waits for the next frame; the frame's checks also empty
// the table of replicated objects.
void BeginLevelChange(uint8_t kind) {
  StartLevelChange(kind, true);
  if (NetManagerBase* net = NetManagerBase::GetInstance()) net->ClearReplicatedObjects();
}

}  // namespace

bool CheckLevelRestart() {
  GameFlowState& flow = GetGameFlowState();
  if (!(flow.flagsB & kFlagsBLevelRestart) && !GetSaveRestartFlag()) return false;
  BeginLevelChange(kLevelChangeRestart);
  if (flow.pendingLevelChange == kLevelChangeRestart) return true;
  flow.flagsB &= ~kFlagsBLevelRestart;
  return false;
}

void CheckUnitReload() {
  GameFlowState& flow = GetGameFlowState();
  if (!(flow.flagsC & kFlagsCReloadUnit)) return;
  flow.flagsC &= ~kFlagsCReloadUnit;
  if (flow.inPlaceReload && FindStreamUnit(GetGameInformation().unitId) != nullptr) {
    ReloadCurrentUnit();
    return;
  }
  Input::ResetActionTypeStates();
  BeginLevelChange(kLevelChangeReloadUnit);
}

}  // namespace zyn
