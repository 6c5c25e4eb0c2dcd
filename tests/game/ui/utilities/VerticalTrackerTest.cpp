#include "game/ui/utilities/VerticalTracker.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"

namespace zyn::test {
namespace {

TEST(VerticalTrackerTest, FollowsItsSourceWithinItsLimitsAndFadesOutWhenOff) {
  Instance rider;
  rider.position.z = 10.0f;
  VerticalTracker tracker;
  EXPECT_EQ(tracker.Update(0.1f, 10.0f, 0, false, nullptr), 0.0f) << "no instance";
  tracker.instance = &rider;
  tracker.enabled = 1;
  tracker.settings = {0.5f, 1.0f, 2.0f, -2.0f};
  // First step: both heights start at the source; the rider stands still, so no change.
  EXPECT_EQ(tracker.Update(0.1f, 10.0f, 0, false, nullptr), 0.0f);
  EXPECT_TRUE(tracker.active);
  // The rider rose 1: without a body the speed is 0, the gain takes the rate (1 / 0.1 = 10)
  // and the target is tracked + 0.1 x 10 = 11, where she is: no change.
  rider.position.z = 11.0f;
  EXPECT_FLOAT_EQ(tracker.Update(0.1f, 10.0f, 0, false, nullptr), 0.0f);
  rider.position.z = 20.0f;
  const float speed = 0.5f * tracker.previousSpeed + 1.0f * (20.0f - tracker.trackedHeight) / 0.1f;
  const float expected = std::min(tracker.trackedHeight + 0.1f * speed - 20.0f, 2.0f);
  EXPECT_FLOAT_EQ(tracker.Update(0.1f, 10.0f, 0, false, nullptr), expected);
  rider.position.z = 100.0f;
  EXPECT_FLOAT_EQ(tracker.Update(0.1f, 10.0f, 0, false, nullptr), 2.0f) << "the upper limit";

  tracker.lastChange = 1.6f;
  EXPECT_FLOAT_EQ(tracker.Update(0.1f, 10.0f, 21, false, nullptr), 1.2f) << "off: a large change fades";
  EXPECT_FLOAT_EQ(tracker.Update(0.1f, 10.0f, 0, true, nullptr), 0.9f);
  EXPECT_EQ(tracker.Update(0.1f, 10.0f, 0, true, nullptr), 0.0f) << "small: gone at once";
  EXPECT_FALSE(tracker.active);

  tracker.referenceHeight = 1.0f;
  tracker.trackedHeight = 2.0f;
  tracker.ShiftOrigin(-5.0f);
  EXPECT_EQ(tracker.referenceHeight, -4.0f);
  EXPECT_EQ(tracker.trackedHeight, -3.0f);
}

}  // namespace
}  // namespace zyn::test
