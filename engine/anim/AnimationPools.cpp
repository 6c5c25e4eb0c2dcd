/*
 * Hands out numbered snapshot blocks and controller records from two fixed pools. Taking an entry
 * pops its number from a free stack and sets its taken flag; giving it back requires that flag, so
 * a number cannot be stacked twice and the stacks cannot overflow.
 */
#include "engine/anim/AnimationPools.h"

#include "engine/core/log/Log.h"

namespace zyn {

void AnimationPools::Reset() {
  // Popped from the top, so block 0 comes first.
  for (uint32_t i = 0; i < kSnapshotBlocks; ++i) {
    snapshotFree_[i] = static_cast<uint16_t>(kSnapshotBlocks - 1 - i);
    snapshotTaken_[i] = false;
  }
  snapshotTop_ = kSnapshotBlocks;
  controllerTop_ = 0;
  // The test decrements i, so the body sees 2047 down to 1. Record 1 ends on top and is taken
  // first; record 0 is not stacked, so 0 can mean an empty pool.
  for (uint32_t i = kControllerRecords; i-- > 1;) {
    controllerFree_[controllerTop_++] = static_cast<uint16_t>(i);
    controllerTaken_[i] = false;
  }
  controllerTaken_[0] = true;  // the shared list end
}

uint16_t AnimationPools::TakeSnapshotBlock() {
  if (snapshotTop_ == 0) return kNoSnapshotBlock;
  const uint16_t block = snapshotFree_[--snapshotTop_];
  snapshotTaken_[block] = true;
  // A reused block may still hold the link of its former chain, so it starts as a chain of one.
  blocks_[block].next = kNoSnapshotBlock;
  return block;
}

void AnimationPools::GiveSnapshotBlock(uint16_t block) {
  if (block >= kSnapshotBlocks || !snapshotTaken_[block]) {
    Log("AnimationPools: snapshot block %u given back but not taken; ignored", block);
    return;
  }
  snapshotTaken_[block] = false;
  snapshotFree_[snapshotTop_++] = block;
}

void AnimationPools::GiveSnapshotChain(uint16_t first) {
  // A chain is at most the pool long; the bound stops a corrupt link from looping.
  for (uint32_t n = 0; first != kNoSnapshotBlock && n < kSnapshotBlocks; ++n) {
    // The link is read before the block is given back. A number outside the pool has no link to
    // read, so it is refused and ends the walk.
    const uint16_t next = first < kSnapshotBlocks ? blocks_[first].next : kNoSnapshotBlock;
    GiveSnapshotBlock(first);
    first = next;
  }
}

uint16_t AnimationPools::TakeController() {
  if (controllerTop_ == 0) return kNoController;
  const uint16_t record = controllerFree_[--controllerTop_];
  controllerTaken_[record] = true;
  return record;
}

void AnimationPools::GiveController(uint16_t record) {
  if (record == kNoController || record >= kControllerRecords || !controllerTaken_[record]) {
    Log("AnimationPools: controller record %u given back but not taken; ignored", record);
    return;
  }
  controllerTaken_[record] = false;
  controllerFree_[controllerTop_++] = record;
}

namespace {
AnimationPools* g_pools = nullptr;
}  // namespace

void InitAnimationPools() {
  if (g_pools == nullptr) {
    static AnimationPools pools;
    g_pools = &pools;
  }
  // Runs on every call, so calling this again frees entries that are still held.
  g_pools->Reset();
}

void ResetAnimationPools() { GetAnimationPools().Reset(); }

AnimationPools& GetAnimationPools() {
  if (g_pools == nullptr) InitAnimationPools();
  return *g_pools;
}

}  // namespace zyn
