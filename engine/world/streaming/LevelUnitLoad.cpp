#include "engine/world/streaming/LevelUnitLoad.h"

#include <strings.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "engine/world/streaming/UnitStreamingPass.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/WorldLayer.h"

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
  focus.previousUnitId = focus.currentUnitId;
  focus.currentUnitId = unit.unitId;
  focus.unitChanged = 0;
  focus.Clear();
  SetCurrentStreamUnitId(unit.unitId);
  unit.flags |= StreamUnit::kFlagLevelUnit;
  ++state.streamingPass;
}

// The level keeps the units its saved list names with the players' home units, or without a
// list exactly the units it links to; the rest are unloaded.
void KeepNeededUnits(StreamUnit& unit, const SavedUnitList* saved) {
  if (saved != nullptr) {
    for (uint32_t i = 0; i < saved->count; ++i) MarkStreamUnitNeeded(saved->units[i].unitId);
    int32_t homes[StreamingFocusList::kMaxPoints];
    const uint32_t count = LevelLoadServicesSlot().Get().GetPlayerHomeUnits(homes, StreamingFocusList::kMaxPoints);
    for (uint32_t i = 0; i < count && i < StreamingFocusList::kMaxPoints; ++i) MarkStreamUnitNeeded(homes[i]);
    int32_t& keep = GetUnitStreamingState().keepUnitIdOnLoad;
    if (keep != kNoUnit) MarkStreamUnitNeeded(keep);
    keep = kNoUnit;
  } else {
    const UnitHeader& header = *unit.unitData->header;
    for (int32_t i = 0; i < header.linkCount; ++i) MarkStreamUnitNeeded(header.links.Get()[i].unitId);
  }
  MarkStreamUnitNeeded(unit.unitId);
  UnloadUnneededStreamUnits();
}

UnitLink* FindLink(StreamUnit& unit, const char* name) {
  const UnitHeader& header = *unit.unitData->header;
  for (int32_t i = 0; i < header.linkCount; ++i) {
    if (strcasecmp(header.links.Get()[i].unitName, name) == 0) return &header.links.Get()[i];
  }
  return nullptr;
}

bool IsInSlot(const char* name) {
  const StreamUnit* known = FindStreamUnitByName(name);
  const uint8_t state = known != nullptr ? known->GetState() : StreamUnit::kFree;
  return state == StreamUnit::kLoading || state == StreamUnit::kLoaded;
}

// The link named `name` of a loaded listed unit other than the level, with that unit.
UnitLink* FindListedUnitLink(const SavedUnitList& saved, const StreamUnit& level, const char* name,
                             StreamUnit** owner) {
  for (uint32_t i = 0; i < saved.count; ++i) {
    StreamUnit* unit = FindStreamUnitByName(saved.units[i].name);
    if (unit == nullptr || unit == &level || unit->GetState() != StreamUnit::kLoaded || unit->unitData == nullptr) continue;
    if (UnitLink* link = FindLink(*unit, name)) {
      *owner = unit;
      return link;
    }
  }
  return nullptr;
}

// A saved game's listed units, each waited for: through the level's link, or, for a unit the
// level does not link to, through the link of a listed unit already in. Passes repeat while
// one brings a unit in, so a unit two links away follows the unit that links to it.
void LoadListedUnitsNow(StreamUnit& level, const SavedUnitList& saved) {
  UnitRelocationHooks& hooks = UnitRelocationHooksSlot().Get();
  for (bool arrivedAny = true; arrivedAny;) {
    arrivedAny = false;
    for (uint32_t i = 0; i < saved.count; ++i) {
      const char* name = saved.units[i].name;
      if (IsInSlot(name)) continue;
      StreamUnit* arrived = nullptr;
      StreamUnit* via = nullptr;
      if (FindLink(level, name) != nullptr) {
        RequestStreamUnitByName(name);
        arrived = FindStreamUnitByName(name);
      } else if (UnitLink* link = FindListedUnitLink(saved, level, name, &via)) {
        arrived = RequestStreamUnitLoad(link->unitName, link, via, true);
      }
      if (arrived == nullptr || !WaitForUnitLoaded(*arrived)) continue;
      hooks.HookUpUnitSignals(*arrived, &level);
      arrivedAny = true;
    }
  }
}

// The units of the saved list come back: waited for when asked now, else requested through
// the level's links unless their link settings asked not to be.
void RequestListedUnits(StreamUnit& level, const SavedUnitList& saved, bool loadNeighboursNow) {
  OriginShiftHooks& camera = OriginShiftHooksSlot().Get();
  for (uint32_t i = 0; i < saved.count; ++i) {
    const char* name = saved.units[i].name;
    if (IsInSlot(name)) camera.RecordCameraUnitOffset(*FindStreamUnitByName(name), {0.0f, 0.0f, 0.0f, 0.0f});
  }
  if (loadNeighboursNow) {
    LoadListedUnitsNow(level, saved);
    return;
  }
  for (uint32_t i = 0; i < saved.count; ++i) {
    const char* name = saved.units[i].name;
    if (IsInSlot(name)) continue;
    UnitLink* link = FindLink(level, name);
    if (link == nullptr) continue;
    UnitLinkSettings* settings = link->linkSettingsIndex >= 0 && level.unitData->settings != nullptr
                                     ? &level.unitData->settings->linkSettings.Get()[link->linkSettingsIndex]
                                     : nullptr;
    const bool unloadRequested = settings != nullptr && settings->unloadRequest != 0;
    if (settings != nullptr) settings->unloadRequest = 0;
    if (!unloadRequested) RequestStreamUnitLoad(link->unitName, link, &level, true);
  }
}

// The saved list the save system keeps for the unit, when it has one that reads.
bool FindSavedList(const StreamUnit& unit, SavedUnitList& out) {
  uint32_t bytes = 0;
  const uint8_t* list = LevelLoadServicesSlot().Get().FindSavedUnitList(unit.unitId, bytes);
  return list != nullptr && ReadSavedUnitList(list, bytes, out);
}

}  // namespace

bool WaitForUnitLoaded(const StreamUnit& slot) {
  UnitLoadWait& wait = UnitLoadWaitSlot().Get();
  for (;;) {
    if (slot.GetState() == StreamUnit::kLoaded) return true;
    if (slot.GetState() != StreamUnit::kLoading) return false;
    const bool busy = wait.PumpFileSystemIsBusy();
    if (slot.GetState() == StreamUnit::kLoaded) return true;
    if (!busy) return false;
    wait.Sleep(kUnitLoadWaitMs);
  }
}

StreamUnit* LoadLevelUnit(const char* name, bool loadNeighboursNow) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  char* last = LastLevelUnitName();
  StreamUnit* unit = FindStreamUnitByName(name);
  if (unit != nullptr && strcasecmp(last, name) == 0) return unit;
  CopyStreamingName(LastLevelUnitName(), name);
  if (unit == nullptr) {
    if (RunnableHolder* runnable = GetRunnableHolder()) Runnable::Load(*runnable);
    unit = RequestStreamUnitLoad(name, nullptr, nullptr, true);
  }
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
  SavedUnitList saved;
  const bool hasList = FindSavedList(*unit, saved);
  KeepNeededUnits(*unit, hasList ? &saved : nullptr);
  OriginShiftHooksSlot().Get().RecordCameraUnitOffset(*unit, {0.0f, 0.0f, 0.0f, 0.0f});
  if (hasList)
    RequestListedUnits(*unit, saved, loadNeighboursNow);
  else
    RequestUnitNeighbours(*unit);
  return unit;
}

void ClearLastLevelUnitName() { LastLevelUnitName()[0] = '\0'; }

StreamUnit* FindLevelUnit() {
  const char* name = LastLevelUnitName();
  if (name[0] == '\0') return nullptr;
  StreamUnit* unit = FindStreamUnitByName(name);
  return unit != nullptr && unit->GetState() == StreamUnit::kLoaded ? unit : nullptr;
}

}  // namespace zyn
