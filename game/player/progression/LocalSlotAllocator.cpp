/*
 * Moves heap-allocated entries between a free and a used pointer list, so an entry sits in one
 * list at a time and the destructor deletes each by walking both. Giving back appends to the free
 * list without sorting, which is why taking scans it for the smallest slot.
 */
#include "game/player/progression/LocalSlotAllocator.h"

namespace zyn {

LocalSlotAllocator::LocalSlotAllocator() {
  free_.Reserve(1);
  used_.Reserve(1);
  free_.PushBack(new LocalSlotEntry{0, kTaken});
}

LocalSlotAllocator::~LocalSlotAllocator() {
  for (LocalSlotEntry* entry : free_) delete entry;
  for (LocalSlotEntry* entry : used_) delete entry;
}

LocalSlotAllocator& LocalSlotAllocator::Get() {
  static LocalSlotAllocator allocator;
  return allocator;
}

LocalSlotEntry* LocalSlotAllocator::TakeLowest() {
  if (free_.Count() == 0) return nullptr;
  uint32_t lowest = 0;
  for (uint32_t i = 1; i < free_.Count(); ++i)
    if (free_[i]->slot < free_[lowest]->slot) lowest = i;
  LocalSlotEntry* entry = free_[lowest];
  entry->state = kTaken;
  // Used slots 0 and 2 with a new slot 1 stop at index 1, giving 0, 1, 2.
  uint32_t at = 0;
  while (at < used_.Count() && used_[at]->slot <= entry->slot) ++at;
  used_.Insert(used_.begin() + at, &entry, &entry + 1);
  free_.EraseAt(lowest);
  return entry;
}

void LocalSlotAllocator::FreeAt(uint32_t index) {
  free_.PushBack(used_[index]);
  used_.EraseAt(index);
}

void LocalSlotAllocator::Release(uint8_t slot) {
  for (uint32_t i = 0; i < used_.Count(); ++i) {
    if (used_[i]->slot != slot) continue;
    // Erasing shifts the later entries down, so the loop ends here.
    FreeAt(i);
    return;
  }
}

void LocalSlotAllocator::Return(LocalSlotEntry* entry) {
  for (uint32_t i = 0; i < used_.Count(); ++i) {
    if (used_[i] != entry) continue;
    FreeAt(i);
    return;
  }
}

}  // namespace zyn
