/*
 * Reads interaction records of two kinds as use entries, by casting the record itself, and judges
 * whether the lists such an entry names lie inside the loaded section. UseEntryFault starts from
 * UseEntryOf, so a record of another kind yields null, and it stops at the first list that doesn't
 * fit. InteractIdList::At makes no such check of its own, so a record has to pass before its lists
 * are read.
 */
#include "game/components/interact/InteractUseEntry.h"

#include "game/components/interact/InteractData.h"
#include "game/components/interact/LoadedText.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

namespace {

bool IsUseKind(uint32_t kind) {
  return kind == InteractUseEntry::kTurret || kind == InteractUseEntry::kUsePlace;
}

bool ListFits(const InteractIdList& list, const void* section, size_t size) {
  return LoadedListFits(list.ids.Get(), list.count, section, size);
}

}  // namespace

// An index past the end repeats the last id: with three ids, 5 reads ids[2]. An empty list and a
// stored 0 give the same result, so test `count` where that matters.
int32_t InteractIdList::At(uint32_t i) const {
  if (count == 0 || ids.Get() == nullptr) return 0;
  return ids.Get()[i < count ? i : count - 1];
}

const InteractUseEntry* UseEntryOf(const InteractionRecord* record) {
  if (record == nullptr || !IsUseKind(record->id)) return nullptr;
  return reinterpret_cast<const InteractUseEntry*>(record);
}

const char* UseEntryFault(const InteractionRecord& record, const void* section, size_t size) {
  const InteractUseEntry* e = UseEntryOf(&record);
  if (e == nullptr) return nullptr;
  if (!LoadedListFits(e->points.Get(), e->pointCount, section, size))
    return "interact data: a use entry's points lie outside the section";
  const InteractIdList* lists[] = {&e->enterAnimations,  &e->exitAnimations,   &e->useAnimations,
                                   &e->waitAnimations,   &e->reloadAnimations, &e->turnAnimations,
                                   &e->aimIdleAnimations, &e->primaryAnimations, &e->secondaryAnimations};
  for (const InteractIdList* list : lists)
    if (!ListFits(*list, section, size)) return "interact data: a use entry's animations lie outside the section";
  // Conditions and assignments point to names, so each name must also end inside the section, not
  // just the array.
  if (!NamedRecordsFit(e->conditions.Get(), e->conditionCount, section, size))
    return "interact data: a use entry's conditions lie outside the section";
  if (!NamedRecordsFit(e->firstUse.Get(), e->firstUseCount, section, size) ||
      !NamedRecordsFit(e->lastUse.Get(), e->lastUseCount, section, size))
    return "interact data: a use entry's assignments lie outside the section";
  return nullptr;
}

}  // namespace zyn
