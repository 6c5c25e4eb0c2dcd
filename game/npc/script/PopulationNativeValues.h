#pragma once
// The values the population natives take and give: spawn lists named by a design-data
// resource id (checked whole inside their block before use), spawn points packed as {unit id,
// markup index} in one word, and results that are an instance's script object.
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

/// Stores the instance's script object (null for none) as a native's object result.
inline void StoreInstanceObject(void* result, const zyn::Instance* instance) {
  zyn::ScriptObject* object = instance != nullptr ? zyn::ScriptObjectOfInstance(instance) : nullptr;
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), zyn::Ptr32<zyn::ScriptObject>(object).Word());
}
