#pragma once
// The layered player's two fixed pools: 256 pose-snapshot blocks (cross-fades from a captured
// pose) and 2,048 bone-controller records. Free entries sit on 16-bit stacks; controller
// record 0 is taken at reset as the shared end of every controller list.
//
//   zyn::InitAnimationPools();                    // start-up, once
//   uint16_t block = zyn::GetAnimationPools().TakeSnapshotBlock();
//   if (block != zyn::kNoSnapshotBlock) ... zyn::GetAnimationPools().GiveSnapshotBlock(block);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Bones one snapshot block holds.
inline constexpr uint32_t kSnapshotBonesPerBlock = 4;
/// Answer of TakeSnapshotBlock when the pool is empty, and the end of a block chain.
inline constexpr uint16_t kNoSnapshotBlock = 0xFFFF;
/// Answer of TakeController when the pool is empty; record 0 also ends every controller list.
inline constexpr uint16_t kNoController = 0;

/// One bone of a pose snapshot: the from side and the to side (or the difference) of a blend.
struct alignas(16) PoseSnapshotEntry {
  Vector4 fromRotation;
  Vector4 toRotation;
  Vector4 fromScale;
  Vector4 scaleDifference;
  Vector4 fromTranslation;
  Vector4 translationDifference;
};

/// A block of four snapshot entries and the link to the next block of its chain.
struct alignas(16) PoseSnapshotBlock {
  uint16_t next;  // kNoSnapshotBlock: the chain ends here
  PoseSnapshotEntry entries[kSnapshotBonesPerBlock];
};

class AnimationPools {
 public:
  static constexpr uint32_t kSnapshotBlocks = 256;
  static constexpr uint32_t kControllerRecords = 2048;

  /// Every block free (numbers 0..255 stacked in order), every controller free but record 0.
  void Reset();

  /// A free block number, or kNoSnapshotBlock when all are in use.
  uint16_t TakeSnapshotBlock();
  /// Returns a block; a number outside the pool, or a block already free, is refused (logged).
  void GiveSnapshotBlock(uint16_t block);
  /// Returns every block of a chain (kNoSnapshotBlock ends it).
  void GiveSnapshotChain(uint16_t first);
  PoseSnapshotBlock& Block(uint16_t block) { return blocks_[block]; }
  uint32_t SnapshotBlocksFree() const { return snapshotTop_; }

  /// A free controller record number, or kNoController when all are in use.
  uint16_t TakeController();
  /// Returns a record; record 0, a number outside the pool or a free record is refused (logged).
  void GiveController(uint16_t record);
  uint32_t ControllersFree() const { return controllerTop_; }

 private:
  PoseSnapshotBlock blocks_[kSnapshotBlocks];
  uint16_t snapshotFree_[kSnapshotBlocks] = {};
  uint32_t snapshotTop_ = 0;
  bool snapshotTaken_[kSnapshotBlocks] = {};
  uint16_t controllerFree_[kControllerRecords] = {};
  uint32_t controllerTop_ = 0;
  bool controllerTaken_[kControllerRecords] = {};
};

/// Creates the pools once and resets them.
void InitAnimationPools();
/// Puts every block and controller back (a new game).
void ResetAnimationPools();
/// The pools (created and reset on first use when InitAnimationPools has not run).
AnimationPools& GetAnimationPools();

}  // namespace zyn
