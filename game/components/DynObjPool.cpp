/*
 * Deals out slots from a growing list of blocks and names each by block index and slot number. A
 * block's objects are constructed together in NewBlock and live until DestroyBlock, so Alloc and
 * Free just move slot numbers off and onto its stack. Free stamps the time at which a block
 * empties and Trim measures from that stamp, so callers must pass both the same clock.
 */
#include "game/components/DynObjPool.h"

namespace zyn {

DynObjPool::DynObjPool(uint32_t type, DynObjTypeCreate create, DynObjTypeDestroy destroy, DynObjAt at,
                       uint32_t slotsPerBlock, uint32_t elementSize, uint32_t maxBlocks)
    : type_(type),
      create_(create),
      destroy_(destroy),
      at_(at),
      slotsPerBlock_(slotsPerBlock),
      elementSize_(elementSize),
      maxBlocks_(maxBlocks) {}

DynObjPool::~DynObjPool() {
  for (DynObjBlock* block : blocks_) DestroyBlock(block);
}

DynObjBlock* DynObjPool::NewBlock(uint32_t nowMs) {
  auto* block = new DynObjBlock;
  block->slotCount = slotsPerBlock_;
  block->elementSize = elementSize_;
  block->create = create_;
  block->destroy = destroy_;
  block->userData = type_;
  block->memory = create_(slotsPerBlock_, type_);
  block->freeSlots.reserve(slotsPerBlock_);
  for (uint32_t slot = slotsPerBlock_; slot-- > 0;) block->freeSlots.push_back(static_cast<uint16_t>(slot));
  block->idleSince = nowMs;
  blocks_.push_back(block);
  return block;
}

void DynObjPool::DestroyBlock(DynObjBlock* block) {
  block->destroy(block->memory, block->userData);
  delete block;
}

// Needs a free slot in the block, which Alloc has checked for or just created. Block 3, slot 7
// gives 3 << 12 | 7 = 0x3007.
DynObjBase* DynObjPool::Take(uint32_t blockIndex, uint32_t* handle) {
  DynObjBlock& block = *blocks_[blockIndex];
  const uint32_t slot = block.freeSlots.back();
  block.freeSlots.pop_back();
  *handle = blockIndex << kBlockShift | slot;
  return at_(block.memory, slot);
}

uint32_t DynObjPool::Alloc(DynObjBase** out, uint32_t nowMs) {
  *out = nullptr;
  uint32_t handle = kNoSlot;
  const auto n = static_cast<uint32_t>(blocks_.size());
  if (n > 0 && !blocks_[n - 1]->freeSlots.empty()) {
    *out = Take(n - 1, &handle);
  } else if (n < maxBlocks_) {
    NewBlock(nowMs);
    *out = Take(n, &handle);
  } else {
    // The last block is known to be full here, so the search starts at the one before it: with 4
    // blocks it tries 2, 1, 0.
    for (uint32_t b = n >= 2 ? n - 1 : 0; b-- > 0;) {
      if (blocks_[b]->freeSlots.empty()) continue;
      *out = Take(b, &handle);
      break;
    }
  }
  return handle;
}

void DynObjPool::Free(uint32_t poolHandle, uint32_t nowMs) {
  const uint32_t b = poolHandle >> kBlockShift;
  const uint32_t slot = poolHandle & kSlotMask;
  // This also drops the handle of a failed Alloc: its slot 4095 is past the end of a 100-slot
  // block.
  if (b >= blocks_.size() || slot >= blocks_[b]->slotCount) return;
  DynObjBlock& block = *blocks_[b];
  block.freeSlots.push_back(static_cast<uint16_t>(slot));
  if (block.EntirelyFree()) block.idleSince = nowMs;
}

void DynObjPool::Trim(uint32_t nowMs) {
  // Live objects keep their block's number in their handles, so only blocks at the end go.
  while (blocks_.size() > 1) {
    DynObjBlock* last = blocks_.back();
    // The unsigned difference stays right when the clock wraps: idle since 0xFFFFFF00 and now
    // 20000 gives 20256, over the limit.
    if (!last->EntirelyFree() || nowMs - last->idleSince <= kIdleMilliseconds) break;
    blocks_.pop_back();
    DestroyBlock(last);
  }
}

}  // namespace zyn
