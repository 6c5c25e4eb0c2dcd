/*
 * Keeps one slot per animation id in a fixed array and ties a block of section memory to the
 * slot's use count. The first AllocateAnimation takes the block, later calls only count, and the
 * ReleaseAnimation that brings the count to zero frees it. The lookups treat a slot with a zero
 * count as absent, and all but the raw block and count queries also hide a refused one.
 */
#include "engine/resource/AnimationTable.h"

#include "engine/core/FatalError.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {

struct AnimationSlot {
  void* block;
  uint16_t useCount;
  bool refused;   // its data failed the load check: counted and freed, never handed out
};

AnimationSlot g_animations[kAnimationIdCount];

AnimationSlot* SlotOf(uint32_t id) { return id < kAnimationIdCount ? &g_animations[id] : nullptr; }

}  // namespace

uint32_t AllocateAnimation(uint32_t id, uint32_t size) {
  AnimationSlot* slot = SlotOf(id);
  if (slot == nullptr) FatalError("Animation id %u outside the animation table (%u)\n", id, kAnimationIdCount);
  // The count is 16 bits wide: one more use at 0xFFFF would wrap to 0 and make a live block look
  // free.
  if (slot->useCount == 0xFFFF) FatalError("Animation %u has too many users\n", id);
  const bool fresh = slot->useCount++ == 0;
  // Size matters only to the first user; a size of 0 still asks for one byte.
  if (fresh) slot->block = SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc);
  // For id 5 the first call answers 11 and the next one 10, so the lowest bit says whether to fill
  // the block.
  return id * 2 + (fresh ? 1 : 0);
}

int32_t FindAnimation(uint32_t id) {
  const AnimationSlot* slot = SlotOf(id);
  return slot != nullptr && slot->useCount != 0 && !slot->refused ? static_cast<int32_t>(id) : -1;
}

uint32_t GetAnimationUseCount(uint32_t id) {
  const AnimationSlot* slot = SlotOf(id);
  return slot != nullptr ? slot->useCount : 0;
}

void ReleaseAnimation(uint32_t id) {
  AnimationSlot* slot = SlotOf(id);
  if (slot == nullptr || slot->useCount == 0) return;
  if (--slot->useCount == 0) {
    SectionDataAllocator().Free(slot->block);
    slot->block = nullptr;
    // A later allocation of the same id starts with unchecked data, so the refusal must not
    // outlive the block.
    slot->refused = false;
  }
}

bool TryAddAnimationUse(uint32_t id) {
  AnimationSlot* slot = SlotOf(id);
  if (slot == nullptr || slot->useCount == 0 || slot->useCount == 0xFFFF || slot->refused) return false;
  ++slot->useCount;
  return true;
}

void ResolveAnimationList(AnimationListRecord* records, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    AnimationListRecord& record = records[i];
    // Ids in the table end at 21999, so the cast to int16_t cannot turn one negative.
    record.resolved = record.id != 0 && FindAnimation(record.id) >= 0 ? static_cast<int16_t>(record.id) : int16_t{-1};
  }
}

void ClearAnimationTables() {
  for (AnimationSlot& slot : g_animations) {
    if (slot.useCount != 0) SectionDataAllocator().Free(slot.block);
    slot = AnimationSlot{nullptr, 0, false};
  }
}

void* GetAnimationData(uint32_t id) {
  const AnimationSlot* slot = SlotOf(id);
  return slot != nullptr && slot->useCount != 0 && !slot->refused ? slot->block : nullptr;
}

void* GetAnimationBlock(uint32_t id) {
  const AnimationSlot* slot = SlotOf(id);
  return slot != nullptr && slot->useCount != 0 ? slot->block : nullptr;
}

uint32_t GetAnimationBlockSize(uint32_t id) {
  void* block = GetAnimationBlock(id);
  return block != nullptr ? SectionDataAllocator().GetBlockSize(block) : 0;
}

void RefuseAnimation(uint32_t id) {
  AnimationSlot* slot = SlotOf(id);
  if (slot != nullptr && slot->useCount != 0) slot->refused = true;
}

uint32_t GetAnimationSize(uint32_t id) {
  void* block = GetAnimationData(id);
  return block != nullptr ? SectionDataAllocator().GetBlockSize(block) : 0;
}

}  // namespace zyn
