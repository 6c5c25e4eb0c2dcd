/*
 * Checks the per-frame counters of instance effects: counts gather in the frame under way, and
 * each reset folds them into running totals of frames, sums and largest values. The totals are
 * shared by the process and are not cleared here, so the first test compares them with a snapshot
 * taken beforehand. The mean is checked on a local totals object.
 */
#include "engine/instance/events/InstanceEffectsFrame.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

constexpr InstanceEffectCount kStops = InstanceEffectCount::kStopRequests;
constexpr InstanceEffectCount kLost = InstanceEffectCount::kLostAnchors;

TEST(InstanceEffectsFrameTest, EachFrameBeginFoldsTheCountsIntoSumsAndLargestFramesAndStartsAgain) {
  ResetInstanceEffectsFrame();  // whatever earlier work left in the frame under way
  // This is a copy, while `after` below is a reference to the live totals; a reference here would
  // make every difference 0.
  const InstanceEffectsFrameTotals before = GetInstanceEffectsFrameTotals();
  const uint32_t stopsPerFrame[] = {2, 0, 5};
  for (uint32_t stops : stopsPerFrame) {
    CountInstanceEffect(kStops, stops);
    CountInstanceEffect(kLost);
    EXPECT_EQ(GetInstanceEffectsFrame()[kStops], stops);
    ResetInstanceEffectsFrame();
    EXPECT_EQ(GetInstanceEffectsFrame()[kStops], 0u) << "the next frame starts at 0";
  }
  const InstanceEffectsFrameTotals& after = GetInstanceEffectsFrameTotals();
  EXPECT_EQ(after.frames - before.frames, 3u);
  // 2 + 0 + 5 = 7 stops, and one lost anchor in each of three frames gives 3.
  EXPECT_EQ(after.sums[static_cast<uint32_t>(kStops)] - before.sums[static_cast<uint32_t>(kStops)], 7u);
  EXPECT_EQ(after.sums[static_cast<uint32_t>(kLost)] - before.sums[static_cast<uint32_t>(kLost)], 3u);
  // A largest value cannot be taken as a difference, and earlier work may have left a higher one,
  // so only a lower bound holds.
  EXPECT_GE(after.most[static_cast<uint32_t>(kStops)], 5u);
  EXPECT_GE(after.most[static_cast<uint32_t>(kLost)], 1u);
}

TEST(InstanceEffectsFrameTest, TheMeanIsTheSumOverTheFramesAndZeroBeforeAnyFrame) {
  InstanceEffectsFrameTotals totals;
  // With no frames the mean must be 0 and not the result of 0 / 0.
  EXPECT_EQ(totals.Mean(kStops), 0.0);
  totals.frames = 4;
  totals.sums[static_cast<uint32_t>(kStops)] = 6;
  EXPECT_DOUBLE_EQ(totals.Mean(kStops), 1.5);
  EXPECT_EQ(totals.Mean(kLost), 0.0);
}

}  // namespace
}  // namespace zyn
