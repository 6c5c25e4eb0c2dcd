/*
 * Registers a relocated unit with the scene and the world light manager, and undoes that at
 * unload. A top-level unit gets a record, a cell group and signal portals; a sub-unit gets only
 * its light blends and lights. The lights come from descriptors and from records inside the unit's
 * data, and both keep a manager slot that release gives back and resets. The record must exist
 * before the cell group and portals are set up, and must outlive the release of both.
 */
#include "engine/world/units/UnitScene.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/instance/units/UnitLightEntry.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/imf/ImfTreeLinks.h"
#include "engine/world/lights/LightDescriptors.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/units/UnitSceneMarks.h"
#include "engine/world/streaming/StreamingCallbacks.h"
#include "engine/world/streaming/UnitCellGroupScene.h"
#include "engine/world/units/UnitSignals.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

// Reports no record and leaves the out parameters untouched, so no light state is applied to a
// unit.
class NoSavedLightStates final : public SavedLightStates {
 public:
  bool Find(int32_t, const uint8_t*&, size_t&) override { return false; }
};

// The record lies in the unit's own data, so the unit pointer and slot written through this
// reference stay there until release resets the slot.
LightRecord& PlacedLight(const UnitContents& contents, uint32_t index) {
  return *reinterpret_cast<LightRecord*>(contents.lights.Get()[index].Get());
}

/// True when a controller adds the light rather than the registration.
bool IsLeftToController(StreamUnit& unit, const LightRecord& record) {
  // A light without an entry counts as the registration's own.
  const UnitLightEntry* entry = FindUnitLightEntry(&unit, UnitLightReferenceOf(record));
  return entry != nullptr && (entry->flags & UnitLightEntry::kAddedByController) != 0;
}

// The scene's side of a new unit: its description marked, its cell group (unless the scene
// set-up made it) with the world's record, the unit's world offset, its name and the default
// part's light vectors.
void SetUpCellGroup(StreamUnit& unit) {
  UnitCellGroupScene& scene = UnitCellGroupSceneSlot().Get();
  const UnitData& data = *unit.unitData;
  MarkUnitSceneDescription(data, {reinterpret_cast<const uint8_t*>(unit.unitData), unit.unitDataSize});
  // A cell group that is already there is kept; without a header none is made, and the unit keeps
  // its record but no group.
  if (unit.cellGroup == nullptr && data.header != nullptr) unit.cellGroup = scene.CreateCellGroup(data, unit.unitDataSize);
  if (unit.cellGroup == nullptr) return;
  scene.SetUserData(unit.cellGroup, unit.cellGroupData);
  const StoredVector* origin = GetUnitOrigin(unit);
  // The scene takes the negated origin: an origin of (100, 0, -20) is passed as (-100, 0, 20).
  scene.SetOrigin(unit.cellGroup, origin != nullptr ? Vector3{-origin->x, -origin->y, -origin->z, 0.0f} : Vector3{});
  scene.SetName(unit.cellGroup, unit.name);
  const UnitSettings* settings = data.settings.Get();
  if (settings == nullptr) return;
  // The environment is read from the very start of the part block, which is where the default
  // part's values lie.
  const auto& environment = *reinterpret_cast<const UnitEnvironment*>(settings->partBlock);
  Vector4 vectors[UnitCellGroupScene::kLightVectorCount];
  for (int i = 0; i < UnitCellGroupScene::kLightVectorCount; ++i) {
    const float(&v)[3] = environment.lightVectors[i];
    vectors[i] = {v[0], v[1], v[2], 0.0f};
  }
  scene.SetLightVectors(unit.cellGroup, vectors, environment.lightVectorScale);
}

}  // namespace

ServiceSlot<SavedLightStates>& SavedLightStatesSlot() {
  static NoSavedLightStates least;
  static ServiceSlot<SavedLightStates> slot(least);
  return slot;
}

void RegisterUnitScene(StreamUnit& unit) {
  if (unit.cellGroupData != nullptr || unit.unitData == nullptr) return;
  UnitCellGroupSceneSlot().Get().CellGroupsChanged();
  if (unit.parent == nullptr) {
    // The record comes first: SetUpCellGroup attaches it to the group as user data, and the portal
    // list filled below is a member of it.
    unit.cellGroupData = new CellGroupUserData(unit);
    SetUpCellGroup(unit);
    // This needs the cell group in place, because each portal is made on a cell link searched for
    // in that group.
    CreateUnitSignalPortals(unit, unit.cellGroupData->portals);
  }
  CreateUnitLightBlends(unit);
  WorldLightManager* manager = GetWorldLightManager();
  const UnitContents* contents = unit.unitData->contents.Get();
  if (manager != nullptr && contents != nullptr) {
    for (uint32_t i = 0; i < contents->lightDescriptorCount; ++i) {
      AddLightFromDescriptor(*contents->lightDescriptors.Get()[i], unit);
    }
    for (uint32_t i = 0; i < contents->lightCount; ++i) {
      LightRecord& record = PlacedLight(*contents, i);
      // The unit is written into every placed record, including those that a controller adds
      // instead of this loop.
      record.unit = &unit;
      if (!IsLeftToController(unit, record)) manager->AddLight(record, false);
    }
  }
  // The saved state comes last, after the unit's lights have been handed to the manager.
  ApplySavedUnitLightState(unit);
}

void ApplySavedUnitLightState(StreamUnit& unit) {
  const uint8_t* saved = nullptr;
  size_t size = 0;
  if (SavedLightStatesSlot().Get().Find(unit.unitId, saved, size)) ReadLightState(saved, size);
}

void OffsetUnitLights(StreamUnit& unit, const Vector3& offset) {
  WorldLightManager* manager = GetWorldLightManager();
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (manager == nullptr || contents == nullptr) return;
  for (uint32_t i = 0; i < contents->lightDescriptorCount; ++i) {
    if (LightRecord* record = manager->GetLight(contents->lightDescriptors.Get()[i]->slot)) manager->OffsetLight(*record, offset);
  }
  for (uint32_t i = 0; i < contents->lightCount; ++i) {
    LightRecord& record = PlacedLight(*contents, i);
    // A placed light moves only if its slot holds this very record. One that was never added, or
    // whose slot now belongs to another light, is left where it is.
    if (manager->GetLight(record.slot) == &record) manager->OffsetLight(record, offset);
  }
}

void MarkUnitSceneLoaded(StreamUnit& unit) {
  // A sub-unit has no record to mark, but it is announced all the same.
  if (unit.cellGroupData != nullptr) unit.cellGroupData->loaded = true;
  AnnounceUnitLoaded(unit);
}

void ReleaseUnitScene(StreamUnit& unit) {
  if (unit.unitData == nullptr) return;
  // The announcement goes out first, while the unit's lights, signals and cell group still exist.
  AnnounceUnitUnloading(unit);
  GetImfJobs().AbortUnitJobs(unit);
  RemoveTreeLinksOfUnit(unit);
  RemoveUnitLightBlends(unit);
  WorldLightManager* manager = GetWorldLightManager();
  const UnitContents* contents = unit.unitData->contents.Get();
  if (manager != nullptr && contents != nullptr) {
    for (uint32_t i = 0; i < contents->lightDescriptorCount; ++i) {
      LightDescriptor& descriptor = *contents->lightDescriptors.Get()[i];
      if (descriptor.slot == WorldLightManager::kNoSlot) continue;
      manager->ReleaseLight(descriptor.slot);
      // With the slot reset, a second release skips this light, and the descriptor no longer names
      // a slot that another light may take.
      descriptor.slot = WorldLightManager::kNoSlot;
      descriptor.sceneLight = nullptr;
    }
    for (uint32_t i = 0; i < contents->lightCount; ++i) {
      LightRecord& record = PlacedLight(*contents, i);
      if (record.slot == WorldLightManager::kNoSlot) continue;
      manager->ReleaseLight(record.slot);
      record.slot = WorldLightManager::kNoSlot;
    }
  }
  // Signals go while the record and the cell group are still there: their release recognises the
  // unit's portals and cell links by comparing the scene's answers with this record.
  ReleaseUnitSignals(unit);
  if (unit.cellGroupData != nullptr && unit.cellGroup != nullptr) {  // the group registration set up
    UnitCellGroupSceneSlot().Get().ReleaseCellGroup(unit.cellGroup);
    unit.cellGroup = nullptr;
  }
  // The record is deleted after the group that carries it as user data. Clearing the pointer lets
  // the unit register again.
  delete unit.cellGroupData;
  unit.cellGroupData = nullptr;
}

}  // namespace zyn
