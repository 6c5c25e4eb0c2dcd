/*
 * Recognises a squad's placement record by its leading kind word and checks it with its lists
 * against the section, so that it can be read in place. The check does not look at the kind, so
 * AsSquadDataRecord comes first. Each list's count is proved to lie inside the section before it
 * is read, and its entries are measured by it afterwards.
 */
#include "game/npc/squads/SquadDataRecord.h"

#include <cstring>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace {

bool UseListFits(const SquadUseList* list, uint16_t size, const void* section, size_t sectionSize) {
  if (list == nullptr) return true;
  // The count's place and alignment are checked before the list is read as a list.
  if (!zyn::ElementsInsideSection(reinterpret_cast<const uint32_t*>(list), 1, section, sectionSize)) return false;
  // A size of 0 passes here, as it stands for the list's own count; a size of 5 on a list of 3 is
  // refused.
  if (size > list->count) return false;
  return zyn::ElementsInsideSection(list->refs, list->count, section, sectionSize);
}

bool WeightedListFits(const uint8_t* list, const void* section, size_t size) {
  if (list == nullptr) return true;
  if (!zyn::SpanInsideSection(list, 1, sizeof(uint32_t), section, size)) return false;
  uint32_t count = 0;
  std::memcpy(&count, list, sizeof count);
  // A count of 3 needs the 4 bytes of the count and three whole entries after it.
  return zyn::SpanInsideSection(list + sizeof count, count, zyn::kWeightedEntrySize, section, size);
}

}  // namespace

const SquadDataRecord* AsSquadDataRecord(const void* birthParams) {
  if (birthParams == nullptr) return nullptr;
  uint32_t kind = 0;
  std::memcpy(&kind, birthParams, sizeof kind);
  return kind == kSquadDataRecordKind ? static_cast<const SquadDataRecord*>(birthParams) : nullptr;
}

bool CheckSquadDataRecord(const SquadDataRecord* record, const void* section, size_t size, const char** why) {
  if (record == nullptr || !zyn::ElementsInsideSection(record, 1, section, size))
    return zyn::RefuseLoaded(why, "squad data: the record lies outside the section");
  if (record->mode >= SquadDataRecord::kModeCount) return zyn::RefuseLoaded(why, "squad data: the mode is not one of the four");
  // The size belongs to the list in use. With a first list present the second is checked with size
  // 0, for its bounds alone: size 5 with lists of 6 and 2 passes, but without the first list the
  // same second one is refused.
  if (!UseListFits(record->useList.Get(), record->useListSize, section, size) ||
      !UseListFits(record->secondUseList.Get(), record->useList.Get() == nullptr ? record->useListSize : 0, section,
                   size))
    return zyn::RefuseLoaded(why, "squad data: a use list lies outside the section or is shorter than its size");
  if (!WeightedListFits(record->spawnList.Get(), section, size))
    return zyn::RefuseLoaded(why, "squad data: the spawn list lies outside the section");
  // With a count of 0 the pointer is not checked, so readers must go by the count, not by a null
  // test.
  if (record->spawnerCount != 0 &&
      !zyn::ElementsInsideSection(record->spawners.Get(), record->spawnerCount, section, size))
    return zyn::RefuseLoaded(why, "squad data: the spawner list lies outside the section");
  return true;
}

// The order of preference must stay the one CheckSquadDataRecord assumes, or a list could be used
// with a size never compared with its count.
const SquadUseList* SquadUseListOf(const SquadDataRecord& record) {
  return record.useList.Get() != nullptr ? record.useList.Get() : record.secondUseList.Get();
}
