#include "game/shell/save/UnitSaveRecords.h"

#include <cstring>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitImfRecord.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/units/UnitRelocation.h"
#include "engine/world/units/UnitScene.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// Where a unit's light state entry keeps its unit id.
constexpr uint32_t kUnitKeyAt = kLightStateUnitOffset;

// Units whose data flags have either bit keep their placed models' positions in a checkpoint.
constexpr uint32_t kKeepsLoadedUnitEntry = 0x3;
// The model matrix's row 3 (+48) is its position.
constexpr uint32_t kModelPositionAt = 12;
// A placed model's key that names no model.
constexpr uint32_t kNoModelKey = 0xFFFFFFFFu;

// A placed model whose position a checkpoint keeps: one with a model key that names a model
// and with an offset of its own.
bool KeepsPosition(const UnitImfRecord& model) {
  return model.modelKey != 0 && model.modelKey != kNoModelKey && model.offset != 0.0f;
}

// The height as the unit file gives it: relocation adds the origin's z to every height but
// the two defaults, which stand for "no height" and stay as they are.
float HeightAboveOrigin(const UnitData& data) {
  if (data.height == kUnitDefaultHeight || data.height == -kUnitDefaultHeight) return data.height;
  return data.header != nullptr && data.header->origin != nullptr ? data.height - data.header->origin->z
                                                                  : data.height;
}

void WriteLoadedUnitEntry(SavedState& record, const StreamUnit& unit) {
  const UnitData& data = *unit.unitData;
  const UnitContents* contents = data.contents;
  const uint32_t modelCount = contents != nullptr ? contents->imfCount : 0;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < modelCount; ++i) kept += KeepsPosition(*contents->imfs[i]) ? 1 : 0;
  uint8_t* entry = record.Alloc(kSaveEntryLoadedUnit, kLoadedUnitHeadBytes + kept * kLoadedUnitModelBytes);
  StoreSaveU32(entry, kLoadedUnitIdAt, static_cast<uint32_t>(unit.unitId));
  const float height = HeightAboveOrigin(data);
  memcpy(entry + kLoadedUnitHeightAt, &height, sizeof(height));
  StoreSaveU32(entry, kLoadedUnitCountAt, kept);
  uint8_t* out = entry + kLoadedUnitHeadBytes;
  for (uint32_t i = 0; i < modelCount; ++i) {
    const UnitImfRecord& model = *contents->imfs[i];
    if (!KeepsPosition(model)) continue;
    memcpy(out, &model.matrix[kModelPositionAt], 3 * sizeof(float));
    StoreSaveU32(out, 3 * sizeof(float), i);
    out += kLoadedUnitModelBytes;
  }
}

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

void WriteLoadedUnitEntries(SavedState& record) {
  // The entries describe the units loaded now: the last checkpoint's go first, so that they
  // neither pile up over checkpoints nor outlive an unloaded unit.
  while (uint8_t* old = record.FindEntryOfType(kSaveEntryLoadedUnit)) record.Free(old);
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    const StreamUnit& unit = units[slot];
    if (unit.GetState() != StreamUnit::kLoaded || unit.unitData == nullptr) continue;
    if ((unit.unitData->settingsWord & kKeepsLoadedUnitEntry) != 0) WriteLoadedUnitEntry(record, unit);
  }
}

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
