/*
 * Runs SetMotionFlags over a table of starting words and compares the whole result, so a bit that
 * should have stayed is checked as strictly as one that should have changed.
 */
#include "game/ui/utilities/MotionFlags.h"

#include <gtest/gtest.h>

namespace zyn::test {
namespace {

TEST(MotionFlagsTest, TheDirectionIsTakenOnlyWhenNotMovingAlready) {
  struct Case {
    uint32_t before;
    bool on;
    float direction;
    uint32_t after;
  };
  const uint32_t kOther = 0x5;  // bits the motion leaves alone
  // The last row stops a moving one: the moving bit goes, but the bit was set on entry, so the
  // direction of -1 is ignored and forward stays.
  const Case cases[] = {
      {kOther, true, 1.0f, kOther | kMotionMovingBit | kMotionGivenBit | kMotionForwardBit},
      {kOther | kMotionForwardBit, true, -1.0f, kOther | kMotionMovingBit | kMotionGivenBit},
      {kOther | kMotionForwardBit, false, 0.0f, kOther | kMotionGivenBit},  // zero: backward
      {kMotionMovingBit, true, 1.0f, kMotionMovingBit | kMotionGivenBit},    // moving: kept
      {kMotionMovingBit | kMotionForwardBit, false, -1.0f, kMotionGivenBit | kMotionForwardBit},
  };
  for (const Case& c : cases) {
    uint32_t flags = c.before;
    float value = 0.0f;
    SetMotionFlags(flags, value, c.on, c.direction, 2.5f);
    EXPECT_EQ(flags, c.after) << std::hex << c.before << " " << c.direction;
    EXPECT_EQ(value, 2.5f);
  }
}

}  // namespace
}  // namespace zyn::test
