/*
 * Maps a byte count to one of seven size classes and hands out the pool of that class, which is
 * built when a block of its size is first asked for and then kept for later calls.
 */
#include "engine/anim/graph/AnimNodeBlockPools.h"

#include "engine/core/FatalError.h"

namespace zyn {

namespace {

struct PoolClass {
  uint32_t blockSize;
  uint32_t initialBlocks;
  uint32_t growBy;
};

constexpr PoolClass kPoolClasses[] = {
    {16, 600, 200}, {32, 5700, 500}, {48, 400, 100}, {80, 700, 200}, {128, 1000, 200}, {192, 100, 100}, {256, 100, 100},
};
constexpr uint32_t kClassCount = sizeof(kPoolClasses) / sizeof(kPoolClasses[0]);

// Takes the first class that is large enough, so the table must stay in ascending size: 50 bytes
// pass over 16, 32 and 48 and land in the 80-byte class. `bytes` must not exceed the last class,
// since a fitting class is what ends the scan.
uint32_t ClassIndex(uint32_t bytes) {
  uint32_t index = 0;
  while (kPoolClasses[index].blockSize < bytes) ++index;
  return index;
}

FixedAllocator* PoolOfClass(uint32_t index) {
  static FixedAllocator* pools[kClassCount] = {};
  if (pools[index] == nullptr) {
    const PoolClass& c = kPoolClasses[index];
    // Ties the limit that ForSize tests to the last table entry, so the two cannot drift apart.
    static_assert(AnimNodeBlockPools::kLargestBlock == kPoolClasses[kClassCount - 1].blockSize);
    pools[index] =
        new FixedAllocator(c.blockSize, c.initialBlocks, c.growBy, AnimNodeBlockPools::kGranule, kMemMisc, false);
  }
  return pools[index];
}

}  // namespace

FixedAllocator* AnimNodeBlockPools::ForSize(uint32_t bytes, const char* nodeType) {
  if (bytes > kLargestBlock) {
    FatalError("Animation node %s asks for a %u-byte instance block; the largest pool serves %u\n",
               nodeType != nullptr ? nodeType : "?", bytes, kLargestBlock);
  }
  return PoolOfClass(ClassIndex(bytes));
}

uint32_t AnimNodeBlockPools::ClassSize(uint32_t bytes) { return kPoolClasses[ClassIndex(bytes)].blockSize; }

}  // namespace zyn
