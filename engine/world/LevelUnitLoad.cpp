/*
 * Makes a named unit the level's current one, blocking until it is loaded. The unit is found by
 * name or requested, and the wait pumps file loading; once loaded it becomes current, its linked
 * units are kept, unneeded ones unloaded and its neighbours requested. Asking again for the last
 * name, in any letter case, returns the found unit without repeating this work.
 */
#include "engine/world/LevelUnitLoad.h"

#include <strings.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/StreamUnit.h"
#include "engine/instance/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/UnitLoadRequest.h"
#include "engine/world/UnitLoadWait.h"
#include "engine/world/UnitStreamingPass.h"
#include "engine/world/UnitUnload.h"

namespace zyn {

namespace {

char (&LastLevelUnitName())[UnitStreamingState::kNameSize] {
  static char name[UnitStreamingState::kNameSize] = {};
  return name;
}

// The loaded unit is the level's current unit from this pass on.
void MakeLevelUnitCurrent(StreamUnit& unit) {
  UnitStreamingState& state = GetUnitStreamingState();
  CopyStreamingName(state.currentUnitName, unit.name);
  StreamingFocusList& focus = GetStreamingFocusPoints();
  // The outgoing id is saved before it is overwritten; the other way round both fields would name
  // the new unit.
  focus.previousUnitId = focus.currentUnitId;
  focus.currentUnitId = unit.unitId;
  focus.unitChanged = 0;
  focus.Clear();
  SetCurrentStreamUnitId(unit.unitId);
  unit.flags |= StreamUnit::kFlagLevelUnit;
  ++state.streamingPass;
}

// Without a saved unit list the level keeps exactly the units it links to.
void KeepLinkedUnits(StreamUnit& unit) {
  const UnitHeader& header = *unit.unitData->header;
  for (int32_t i = 0; i < header.linkCount; ++i) MarkStreamUnitNeeded(header.links.Get()[i].unitId);
  // The unit marks itself as well, since its links need not name it and the next call unloads
  // unneeded units.
  MarkStreamUnitNeeded(unit.unitId);
  UnloadUnneededStreamUnits();
}

}  // namespace

bool WaitForUnitLoaded(const StreamUnit& slot) {
  UnitLoadWait& wait = UnitLoadWaitSlot().Get();
  for (;;) {
    if (slot.GetState() == StreamUnit::kLoaded) return true;
    if (slot.GetState() != StreamUnit::kLoading) return false;
    const bool busy = wait.PumpFileSystemIsBusy();
    // The pump may finish the load in the same pass that leaves it idle, so the state is read
    // again before giving up.
    if (slot.GetState() == StreamUnit::kLoaded) return true;
    if (!busy) return false;
    wait.Sleep(kUnitLoadWaitMs);
  }
}

StreamUnit* LoadLevelUnit(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  char* last = LastLevelUnitName();
  StreamUnit* unit = FindStreamUnitByName(name);
  if (unit != nullptr && strcasecmp(last, name) == 0) return unit;
  CopyStreamingName(LastLevelUnitName(), name);
  if (unit == nullptr) unit = RequestStreamUnitLoad(name, nullptr, nullptr, true);
  if (unit == nullptr) return nullptr;
  if (!WaitForUnitLoaded(*unit)) {
    // A unit whose file never came frees its slot rather than holding it loading.
    Log("[World] Level unit %s could not be loaded", name);
    if (unit->GetState() == StreamUnit::kLoading) UnloadStreamUnit(*unit, false);
    last[0] = '\0';
    return nullptr;
  }
  MakeLevelUnitCurrent(*unit);
  Log("[World] Level unit %s loaded (id %d)", unit->name, unit->unitId);
  KeepLinkedUnits(*unit);
  OriginShiftHooksSlot().Get().RecordCameraUnitOffset(*unit, {0.0f, 0.0f, 0.0f, 0.0f});
  RequestUnitNeighbours(*unit);
  return unit;
}

// The next LoadLevelUnit then runs in full, even for the same unit still loaded.
void ClearLastLevelUnitName() { LastLevelUnitName()[0] = '\0'; }

}  // namespace zyn
