/*
 * Holds the level's name until the prompt is answered, then turns the answer into one of two level
 * load requests.
 */
#include "game/shell/level/ClearSaveDataHelper.h"

#include <cstdio>

#include "game/player/records/PlayerLevelSteps.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/save/SaveLoad.h"

namespace zyn {

ClearSaveDataHelper::ClearSaveDataHelper() : callback_(this, &ClearSaveDataHelper::OnClearSaveDataDone) {}

void ClearSaveDataHelper::Ask(const char* name) {
  // Copied because the answer arrives in a separate call; a name too long for the buffer is cut,
  // and null becomes an empty name.
  std::snprintf(levelName, sizeof(levelName), "%s", name != nullptr ? name : "");
  busy = 1;
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->BlockSaves();
}

void ClearSaveDataHelper::OnClearSaveDataDone(int result, int /*user*/) {
  busy = 0;
  GameFlowState& state = GetGameFlowState();
  if (result != 0) {
    GetPlayerLevelSteps().Reset();
    RequestLevelLoad(levelName, state, kLevelChangeLoad, true);
  } else {
    SetKeepPlayerFlag(true);
    RequestLevelLoad(levelName, state, kLevelChangeUnitLoad, true);
  }
}

}  // namespace zyn
