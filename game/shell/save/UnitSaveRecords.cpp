#include "game/shell/save/UnitSaveRecords.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/units/UnitScene.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// Where a unit's light state entry keeps its unit id.
constexpr uint32_t kUnitKeyAt = kLightStateUnitOffset;

bool IsListed(const StreamUnit& unit) {
  const uint8_t state = unit.GetState();
  return state == StreamUnit::kLoading || state == StreamUnit::kLoaded;
}

// Before the save system is set up there is no record, so no unit has a saved state.
class ActiveRecordLightStates final : public SavedLightStates {
 public:
  bool Find(int32_t unitId, const uint8_t*& record, size_t& size) override {
    if (GetActiveRecord() == nullptr) return false;
    const uint8_t* entry = FindEntryByCallback(static_cast<uint32_t>(unitId));
    if (entry == nullptr) return false;
    record = entry;
    size = GetSaveEntryBytes(entry);
    return true;
  }
};

class ActiveRecordLevelLoad final : public LevelLoadServices {
 public:
  const uint8_t* FindSavedUnitList(int32_t unitId, uint32_t& bytes) override {
    bytes = 0;
    if (GetActiveRecord() == nullptr) return nullptr;
    const uint8_t* entry = FindUnitListEntry(static_cast<uint32_t>(unitId));
    if (entry != nullptr) bytes = GetSaveEntryBytes(entry);
    return entry;
  }
  uint32_t GetPlayerHomeUnits(int32_t* unitIds, uint32_t capacity) override {
    PlayerList& players = GetPlayerList();
    uint32_t count = 0;
    for (uint32_t i = 0; i < players.Count() && count < capacity; ++i) {
      Instance* instance = players.At(i).instance;
      const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
      if (stream != nullptr) unitIds[count++] = stream->placementUnitId;
    }
    return count;
  }
};

}  // namespace

void WriteUnitLightStates(SavedState& record) {
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    const StreamUnit& unit = units[slot];
    if (unit.GetState() != StreamUnit::kLoaded) continue;
    const auto key = static_cast<uint32_t>(unit.unitId);
    if (uint8_t* old = record.FindEntryByKey(kSaveEntryUnitCallbacks, kUnitKeyAt, key)) record.Free(old);
    uint8_t* entry = record.Alloc(kSaveEntryUnitCallbacks, GetLightStateSize(unit.unitId));
    WriteLightState(entry, GetSaveEntryBytes(entry), unit.unitId);
  }
}

uint32_t ListStreamingUnits(SaveStreamingUnit* units, uint32_t capacity) {
  StreamUnit* slots = GetStreamUnits();
  uint32_t count = 0;
  for (int slot = 0; slot < kStreamUnitSlots && count < capacity; ++slot) {
    const StreamUnit& unit = slots[slot];
    if (!IsListed(unit)) continue;
    units[count++] = {static_cast<uint32_t>(unit.unitId), unit.GetState() == StreamUnit::kLoading, unit.name};
  }
  return count;
}

uint32_t GetStreamingFocusKey() {
  // The level load looks the list up by its level unit, wherever the player has walked on to.
  const StreamUnit* level = FindLevelUnit();
  return static_cast<uint32_t>(level != nullptr ? level->unitId : GetStreamingFocusPoints().currentUnitId);
}

void ApplyStreamingUnitList(const uint8_t* entry) {
  SavedUnitList list;
  if (ReadSavedUnitList(entry, GetSaveEntryBytes(entry), list)) UnloadStreamUnitsNotListed(list);
}

SavedLightStates& GameSavedLightStates() {
  static ActiveRecordLightStates store;
  return store;
}

LevelLoadServices& GameLevelLoadServices() {
  static ActiveRecordLevelLoad services;
  return services;
}

void InstallGameUnitSaveRecords() {
  SavedLightStatesSlot().Install(GameSavedLightStates());
  LevelLoadServicesSlot().Install(GameLevelLoadServices());
}

}  // namespace zyn
