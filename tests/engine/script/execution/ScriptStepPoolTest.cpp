// The step pool hands out zero-filled blocks of whole granules, whatever was left in the
// memory before, and writes nothing past the block it hands out.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/script/execution/ScriptStepPool.h"

namespace test {
namespace {

using zyn::ScriptStepPool;

// Each round dirties a stretch of the pool and gives it back, then takes a smaller block at the
// same address, so any zeroes found were written by that second take.
constexpr uint8_t kDirt = 0xA5;
constexpr uint32_t kLargestChecked = 12 * ScriptStepPool::kGranule;

TEST(ScriptStepPoolTest, BlocksOfEverySizeAreZeroFilledAndNothingPastThem) {
  const uint32_t before = ScriptStepPool::Offset();
  for (uint32_t bytes = 1; bytes <= kLargestChecked; ++bytes) {
    SCOPED_TRACE(bytes);
    uint32_t dirtMark;
    // The extra granule keeps block[rounded] inside the dirtied stretch even at the largest size,
    // where the block itself fills all twelve granules.
    auto* dirt = static_cast<uint8_t*>(ScriptStepPool::Take(kLargestChecked + ScriptStepPool::kGranule, &dirtMark));
    ASSERT_NE(dirt, nullptr);
    memset(dirt, kDirt, kLargestChecked + ScriptStepPool::kGranule);
    ScriptStepPool::GiveBack(dirtMark);

    uint32_t mark;
    auto* block = static_cast<uint8_t*>(ScriptStepPool::Take(bytes, &mark));
    // The checks below mean something only if the block lies on the dirtied bytes.
    ASSERT_EQ(block, dirt);
    const uint32_t rounded = (bytes + ScriptStepPool::kGranule - 1) / ScriptStepPool::kGranule * ScriptStepPool::kGranule;
    EXPECT_EQ(ScriptStepPool::Offset(), mark + rounded);
    // Starting at rounded stands for no dirty byte found, as the loop only reaches smaller
    // offsets.
    uint32_t firstDirty = rounded;
    for (uint32_t at = 0; at < rounded; ++at)
      if (block[at] != 0 && firstDirty == rounded) firstDirty = at;
    EXPECT_EQ(firstDirty, rounded) << "a byte of the block was left as it was";
    EXPECT_EQ(block[rounded], kDirt) << "the byte past the block was written";
    ScriptStepPool::GiveBack(mark);
  }
  EXPECT_EQ(ScriptStepPool::Offset(), before);
}

}  // namespace
}  // namespace test
