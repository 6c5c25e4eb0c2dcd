/*
 * Moves the level flow's notion of the current unit through a restore and a level start. The reset
 * clears it in three places that have to agree, the streaming state's name, the focus list's id
 * and the current stream unit id, and the start fills the same three again. Re-activation works on
 * one loaded unit at a time and reopens its intro records for the next birth pass.
 */
#include "engine/world/frame/WorldUnitSteps.h"

#include "engine/core/log/Log.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitSavedRecordReplay.h"
#include "engine/world/streaming/UnitUnload.h"

namespace zyn {

namespace {

// A born mark set by a birth of this run (not carried in the file, not a barred object) whose
// instance is gone no longer holds: the restored state decides again.
void UnmarkVanishedIntros(UnitData& data) {
  UnitContents* contents = data.contents;
  if (contents == nullptr) return;
  const UnitVariableRecord* variables = data.settings != nullptr ? data.settings->variables.Get() : nullptr;
  const VariableList* barred = variables != nullptr ? variables->currentList.Get() : nullptr;
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord& intro = *contents->intros.Get()[i];
    if ((intro.birthFlags & kIntroBorn) == 0 || (intro.introFlags & kIntroCarriedBorn) != 0) continue;
    if (ListsObject(barred, intro.objectId) || FindInstanceByIntroID(intro.uniqueId) != nullptr) continue;
    intro.birthFlags &= static_cast<uint8_t>(~kIntroBorn);
  }
}

}  // namespace

void ResetWorldUnits() {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    // A file arriving later would relocate into the restored world.
    if (units[i].GetState() == StreamUnit::kLoading) UnloadStreamUnit(units[i], false);
  }
  UnitStreamingState& state = GetUnitStreamingState();
  state.currentUnitName[0] = '\0';
  state.suppressSavedState = false;
  state.pendingStartIntroId = kNoStartIntro;
  state.keepUnitIdOnLoad = kNoUnit;
  ClearLastLevelUnitName();
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.unitChanged = 0;
  focus.Clear();
  // The outgoing unit is kept as the previous one before the current id is cleared; the other way
  // round both would read kNoUnit.
  focus.previousUnitId = focus.currentUnitId;
  focus.currentUnitId = kNoUnit;
  SetCurrentStreamUnitId(kNoUnit);
}

void StartWorldUnit(StreamUnit& unit) {
  // The state is read again after the wait, because the wait may end without a loaded unit.
  if (unit.GetState() == StreamUnit::kLoading) WaitForUnitLoaded(unit);
  if (unit.GetState() != StreamUnit::kLoaded) {
    Log("[World] Unit %s not started: it is not loaded", unit.name);
    return;
  }
  UnitStreamingState& state = GetUnitStreamingState();
  CopyStreamingName(state.currentUnitName, unit.name);
  StreamingFocusList& focus = GetStreamingFocusPoints();
  // Starting the unit that is already current leaves previousUnitId alone, which would otherwise
  // name the current unit too.
  if (focus.currentUnitId != unit.unitId) {
    focus.previousUnitId = focus.currentUnitId;
    focus.currentUnitId = unit.unitId;
  }
  focus.unitChanged = 0;
  SetCurrentStreamUnitId(unit.unitId);
  unit.neededPass = state.streamingPass;
}

void ReactivateWorldUnit(StreamUnit& unit) {
  if (unit.GetState() != StreamUnit::kLoaded || unit.unitData == nullptr) return;
  CancelUnitBirths(static_cast<int16_t>(unit.unitId));
  // The scan comes before the replay, so whatever the replay writes to the records is not touched
  // by it.
  UnmarkVanishedIntros(*unit.unitData);
  ReplayUnitSavedRecords(unit);
  // Or-ed in last, once the marks are settled, and without disturbing the other state bits.
  unit.state |= StreamUnit::kAwaitingBirthPass;
}

}  // namespace zyn
