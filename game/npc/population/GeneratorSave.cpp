/*
 * Packs a generator's spawn counters and the instance ids of its children into a flat byte record,
 * and loads such a record back into the generator. Writing puts the ids behind an 8-byte head and
 * fills that head last, once the number of ids is known. Reading checks the whole record against
 * its byte count before it changes the generator, then leaves the ids in restoreIds and the
 * awaited child count in pendingRestore.
 */
#include "game/npc/population/GeneratorSave.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/PopulationHelpers.h"

uint32_t WriteGeneratorSaveRecord(const NpcGenerator& generator, uint8_t* out, uint32_t capacity) {
  if (out == nullptr || capacity < sizeof(GeneratorSaveHead)) return 0;
  uint32_t written = sizeof(GeneratorSaveHead);
  uint32_t named = 0;
  for (const GeneratorChild& child : generator.children) {
    // With a capacity of 18, two ids fit after the head (8 + 4 + 4 = 16); a third would end at 20
    // and stops the loop.
    if (named == kMostSavedChildren || written + sizeof(uint32_t) > capacity) break;
    const zyn::Instance* instance = population::LiveInstance(child.handle);
    if (instance == nullptr || (child.flags & GeneratorChild::kLost) != 0) continue;
    const uint32_t id = instance->uniqueId;
    std::memcpy(out + written, &id, sizeof id);
    written += sizeof id;
    ++named;
  }
  GeneratorSaveHead head = {};
  head.toRestore = static_cast<int16_t>(named);
  head.burstCount = generator.burstCount;
  head.totalSpawned = generator.totalSpawned;
  std::memcpy(out, &head, sizeof head);
  return written;
}

void RestoreGeneratorSaveRecord(NpcGenerator& generator, const void* record, uint32_t bytes) {
  if (record == nullptr || bytes < sizeof(GeneratorSaveHead)) return;
  GeneratorSaveHead head;
  std::memcpy(&head, record, sizeof head);
  const auto* ids = static_cast<const uint8_t*>(record) + sizeof head;
  // The subtraction can't wrap: `bytes` was found to cover the head above.
  if (head.toRestore < 0 || static_cast<uint32_t>(head.toRestore) > kMostSavedChildren ||
      bytes - sizeof head < sizeof(uint32_t) * static_cast<uint32_t>(head.toRestore))
    return;
  generator.totalSpawned = head.totalSpawned;
  generator.burstCount = head.burstCount;
  generator.restoreIds.Clear();
  for (int16_t i = 0; i < head.toRestore; ++i) {
    uint32_t id = 0;
    std::memcpy(&id, ids + sizeof id * static_cast<uint32_t>(i), sizeof id);
    generator.restoreIds.PushBack(id);
  }
  // The children it already holds (none, as a rule, on a reload) count toward the restore.
  generator.pendingRestore = head.toRestore > 0 ? static_cast<int16_t>(generator.children.Count() + head.toRestore)
                                                : NpcGenerator::kNoRestore;
}
