/*
 * Spawns the entries of a list, each as many times as its weight, either all at one given markup
 * or at a markup searched for per entry. Both ways resolve the entry's definition and attach
 * target, spawn through SpawnAtMarkup, and pass the result to Keep. They return the first instance
 * made, so a non-null answer does not mean that the whole list was spawned.
 */
#include "game/npc/population/SpawnListSpawns.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnServices.h"

namespace {

zyn::Instance* AttachTarget(const SpawnListEntry& entry) {
  return entry.attachIntroId != 0 ? zyn::FindInstanceByIntroID(entry.attachIntroId) : nullptr;
}

// What a list spawn does with each instance made: its handle kept while there is room, the
// activation asked.
void Keep(zyn::Instance& made, SpawnedHandles* out, bool activate, int32_t first, int32_t second) {
  // Activation does not depend on the handle being kept: a full or absent `out` still gets its
  // instances activated.
  if (activate) GetSpawnBirths().Activate(made, first, second);
  if (out != nullptr && out->count < out->capacity) out->handles[out->count++] = made.handle;
}

}  // namespace

// Repeats the list until `maxCount` instances exist. With weights 2 and 1 and a limit of 5, the
// first pass makes three and the second makes two of the first entry, then the limit check ends
// it. A definition that is not loaded or a failed spawn ends the whole call, keeping what was
// made.
zyn::Instance* SpawnListAtMarkup(SpawnMarkup& markup, const SpawnList& list, uint16_t unitId, int32_t maxCount,
                                 SpawnedHandles* out, int32_t spawnGroup, bool activate, int32_t activateArg1,
                                 int32_t activateArg2) {
  zyn::Instance* first = nullptr;
  int32_t made = 0;
  for (;;) {
    const int32_t madeBefore = made;
    for (const SpawnListEntry& entry : list.Entries()) {
      const zyn::ObjectData* definition = LoadedSpawnDefinition(entry.objectId);
      if (definition == nullptr) return first;
      for (uint32_t n = 0; n < entry.weight; ++n) {
        if (maxCount >= 0 && made >= maxCount) return first;
        zyn::Instance* instance = SpawnAtMarkup(definition, entry.placement.Get(), AttachTarget(entry), unitId,
                                                markup, nullptr, spawnGroup);
        if (instance == nullptr) return first;
        if (first == nullptr) first = instance;
        ++made;
        Keep(*instance, out, activate, activateArg1, activateArg2);
      }
    }
    // Walked once for a negative count; a pass that made nothing would repeat forever.
    if (maxCount < 0 || made == madeBefore) return first;
  }
}

// Unlike SpawnListAtMarkup, this walks the list once and skips an entry that has no loaded
// definition or no markup, going on with the next.
zyn::Instance* SpawnListInRegion(const zyn::Vector3& anchor, const SpawnList& list, uint16_t unitId,
                                 const SpawnProximity& proximity, int32_t maxCount, SpawnedHandles* out,
                                 int32_t spawnGroup, bool activate, int32_t activateArg1, int32_t activateArg2) {
  zyn::Instance* first = nullptr;
  for (const SpawnListEntry& entry : list.Entries()) {
    const zyn::ObjectData* definition = LoadedSpawnDefinition(entry.objectId);
    if (definition == nullptr) continue;
    SpawnSlot* slot = nullptr;
    // Searched once per entry, so all spawns of that entry share the markup and slot found.
    SpawnMarkup* markup = FindSpawnMarkup(anchor, proximity, kNoSpawnKey, false, &slot);
    if (markup == nullptr) continue;
    for (uint32_t n = 0; n < entry.weight; ++n) {
      zyn::Instance* instance =
          SpawnAtMarkup(definition, entry.placement.Get(), AttachTarget(entry), unitId, *markup, slot, spawnGroup);
      if (instance == nullptr) continue;
      if (first == nullptr) first = instance;
      Keep(*instance, out, activate, activateArg1, activateArg2);
      // The limit counts the handles in `out`, including those it held before the call; without
      // `out`, or with a limit of 0 or less, the list is walked to its end.
      if (out != nullptr && maxCount > 0 && static_cast<int32_t>(out->count) >= maxCount) return first;
    }
  }
  return first;
}
