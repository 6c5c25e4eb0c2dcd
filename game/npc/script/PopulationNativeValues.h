#pragma once
// The values the population natives take and give: spawn lists named by a design-data
// resource id (checked whole inside their block before use), spawn points packed as {unit id,
// markup index} in one word (the initial value of a spawn-point value), waypoint sets, waypoint nodes and gather points of a unit, and
// results that are an instance's script object.
//
//   const SpawnList* list = SpawnListOfResource(id);   // null for -1, an absent or a bad list

#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/squads/SquadHoldPoint.h"

/// The first word of a value handed by address; false for a null or stray address.
inline bool PopulationValueWord(uint32_t address, uint32_t* word) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return false;
  std::memcpy(word, value, sizeof *word);
  return true;
}

/// The spawn-list resource of id `id`; null for the id -1, a resource not loaded, or a list
/// that does not lie whole inside its block.
inline const SpawnList* SpawnListOfResource(uint32_t id) {
  if (id == UINT32_MAX) return nullptr;
  uint32_t size = 0;
  const void* data = zyn::FindDTPData(id, &size);
  const char* why = nullptr;
  return data != nullptr ? AsCheckedSpawnList(data, data, size, &why) : nullptr;
}

/// A spawn point's word: its unit id in the low half, its markup index in the high half.
inline zyn::UnitMarkerRef SpawnPointOfWord(uint32_t word) {
  zyn::UnitMarkerRef ref;
  ref.unitId = static_cast<int16_t>(word & 0xFFFFu);
  ref.index = static_cast<int16_t>(word >> 16);
  return ref;
}

/// A spawn-point value: {initial value pointer, unit id, index}; its initial value is one
/// spawn-point word (SpawnPointOfWord). Ids -1 name no point.
struct SpawnPointValue {
  uint32_t initial = 0;
  int16_t unitId = -1;
  int16_t index = -1;
};
static_assert(sizeof(SpawnPointValue) == 8, "a spawn-point value");

/// The point a spawn-point value (at `value`) names; {-1, -1} for none or a missing value.
inline zyn::UnitMarkerRef SpawnPointOfValue(const void* value) {
  zyn::UnitMarkerRef ref;
  if (value == nullptr) return ref;
  SpawnPointValue fields;
  std::memcpy(&fields, value, sizeof fields);
  ref.unitId = fields.unitId;
  ref.index = fields.index;
  return ref;
}

/// The spawner a spawn-point value handed by address names, or null.
inline zyn::UseRecord* SpawnPointArgument(uint32_t address) {
  const zyn::UnitMarkerRef ref = SpawnPointOfValue(zyn::ScriptAddress(address));
  return ref.unitId >= 0 ? zyn::ResolveUseRecord(ref) : nullptr;
}

/// Stores the instance's script object (null for none) as a native's object result.
inline void StoreInstanceObject(void* result, const zyn::Instance* instance) {
  zyn::ScriptObject* object = instance != nullptr ? zyn::ScriptObjectOfInstance(instance) : nullptr;
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), zyn::Ptr32<zyn::ScriptObject>(object).Word());
}

/// A waypoint-set value handed by address: {initial value pointer (unit id, index as two
/// 16-bit halves), the set's entry in that unit's table}. False for a missing value; `set`
/// names none ({-1, -1}) for an empty value, one without an initial value.
inline bool WaypointSetOfValue(uint32_t address, zyn::UnitMarkerRef* set) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return false;
  *set = {};
  uint32_t words[2];
  std::memcpy(words, value, sizeof words);
  const uint8_t* initial = words[0] != 0 ? zyn::ScriptAddress(words[0]) : nullptr;
  if (initial == nullptr) return true;
  std::memcpy(&set->unitId, initial, sizeof set->unitId);
  set->index = static_cast<int16_t>(words[1]);
  return true;
}

/// A gather-point value handed by address: {initial value pointer, unit id and index as two
/// 16-bit halves, dynamic gather-point handle (0: none)}; false for a missing value.
inline bool GatherPointOfValue(uint32_t address, SquadHoldPoint* point) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return false;
  std::memcpy(&point->ref.unitId, value + 4, sizeof point->ref.unitId);
  std::memcpy(&point->ref.index, value + 6, sizeof point->ref.index);
  std::memcpy(&point->dynamicId, value + 8, sizeof point->dynamicId);
  return true;
}

/// Bytes of a gather-point value.
inline constexpr uint32_t kGatherPointValueBytes = 12;

/// Writes the gather-point value of a hold point into `value` (12 bytes).
inline void StoreGatherPointValue(uint8_t* value, const SquadHoldPoint& point) {
  std::memset(value, 0, kGatherPointValueBytes);
  std::memcpy(value + 4, &point.ref.unitId, sizeof point.ref.unitId);
  std::memcpy(value + 6, &point.ref.index, sizeof point.ref.index);
  std::memcpy(value + 8, &point.dynamicId, sizeof point.dynamicId);
}

/// A waypoint-node value handed by address: its two words (the unit id, the node's index).
inline bool WaypointNodeOfValue(uint32_t address, int32_t* unitId, int32_t* index) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return false;
  std::memcpy(unitId, value, sizeof *unitId);
  std::memcpy(index, value + 4, sizeof *index);
  return true;
}
