// The moving average: the mean of the pushes so far until the window fills, then of the
// window; the seed counted in every average; a reset.
#include <gtest/gtest.h>

#include "game/npc/body/MovingAverage.h"

namespace test {
namespace {

TEST(MovingAverageTest, AveragesThePushesUntilTheWindowFillsThenTheWindow) {
  MovingAverage smooth;
  smooth.Push({4, 2, 0, 0});
  EXPECT_EQ(smooth.average.x, 4.0f) << "the first push is the average";
  smooth.Push({8, 0, 0, 0});
  EXPECT_EQ(smooth.average.x, 6.0f);
  EXPECT_EQ(smooth.average.y, 1.0f);
  for (const float x : {0.0f, 0.0f, 8.0f}) smooth.Push({x, 0, 0, 0});
  EXPECT_EQ(smooth.average.x, 4.0f) << "five pushes over five";
  smooth.Push({14, 0, 0, 0});  // replaces the first push (4)
  EXPECT_EQ(smooth.average.x, 6.0f);
  EXPECT_EQ(smooth.count, 6u);
}

TEST(MovingAverageTest, TheSeedCountsInEveryAverageAndTheWindowStaysInTheRing) {
  MovingAverage seeded;
  seeded.seed = {3, 0, 0, 0};
  seeded.Push({3, 0, 0, 0});
  EXPECT_EQ(seeded.average.x, 6.0f) << "seed plus one push over one";

  MovingAverage shortWindow;
  shortWindow.window = 2;
  for (const float x : {2.0f, 4.0f, 10.0f}) shortWindow.Push({x, 0, 0, 0});
  EXPECT_EQ(shortWindow.average.x, 7.0f) << "the third push replaced the first";

  for (const uint32_t window : {0u, 9u}) {
    MovingAverage odd;
    odd.window = window;
    for (int i = 0; i < 12; ++i) odd.Push({1, 0, 0, 0});
    EXPECT_EQ(odd.average.x, 1.0f) << "window " << window;
  }
}

TEST(MovingAverageTest, ResetSetsTheAverageAndTheRingAndKeepsTheSeed) {
  MovingAverage smooth;
  smooth.seed = {0, 0, 1, 0};
  smooth.count = 3;
  smooth.Reset({1, 2, 3, 0});
  EXPECT_EQ(smooth.count, 0u);
  EXPECT_EQ(smooth.average.z, 3.0f);
  for (const zyn::Vector3& slot : smooth.ring) EXPECT_EQ(slot.z, 3.0f);
  EXPECT_EQ(smooth.seed.z, 1.0f);
}

}  // namespace
}  // namespace test
