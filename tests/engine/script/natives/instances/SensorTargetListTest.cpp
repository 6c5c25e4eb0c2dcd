// The sensors' target list: a sweep lists exactly the targets the one-by-one range test
// passes, plus those of the slots counted inside, in walk order, across every group and
// word boundary; a new frame's list forgets the old slots.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/script/natives/instances/SensorTargetList.h"

namespace zyn::test {
namespace {

constexpr uint32_t kTargets = 131;  // not a whole number of groups of four nor of 64-bit words
constexpr float kSpacing = 1.0f;

// Targets on a line at x = 0, 1, 2 ..., each in the slot of its index times three.
void FillLine(SensorTargetList& targets, uint32_t count) {
  targets.Clear();
  for (uint32_t t = 0; t < count; ++t)
    targets.Add({t * 3, t + 100}, {static_cast<float>(t) * kSpacing, 0.5f, -0.25f, 0.0f});
}

std::vector<uint32_t> Listed(SensorTargetList& targets, uint32_t from, const Vector3& centre, float rangeSquared,
                             bool testable, const SensorSlotSet& inside) {
  const uint32_t n = targets.Sweep(from, centre, rangeSquared, testable, inside);
  std::vector<uint32_t> listed;
  for (uint32_t i = 0; i < n; ++i) listed.push_back(targets.Candidate(i));
  return listed;
}

std::vector<uint32_t> OneByOne(const SensorTargetList& targets, uint32_t from, const Vector3& centre,
                               float rangeSquared) {
  std::vector<uint32_t> passing;
  for (uint32_t t = from; t < targets.Count(); ++t)
    if (WithinRange(centre, targets.PositionAt(t), rangeSquared)) passing.push_back(t);
  return passing;
}

TEST(SensorTargetListTest, SweepListsWhatTheOneByOneTestPasses) {
  SensorTargetList targets;
  FillLine(targets, kTargets);
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vector3 centre;
    float rangeSquared;
    uint32_t from;
  };
  const Case cases[] = {
      {"a few round the middle", {64.0f, 0.5f, -0.25f, 0.0f}, 9.0f, 0},
      {"range 0 on a target", {63.0f, 0.5f, -0.25f, 0.0f}, 0.0f, 0},
      {"range 0 off every target", {63.5f, 0.5f, -0.25f, 0.0f}, 0.0f, 0},
      {"the last group, not whole", {130.0f, 0.5f, -0.25f, 0.0f}, 4.0f, 0},
      {"every target", {0.0f, 0.0f, 0.0f, 0.0f}, infinity, 0},
      {"from inside a word", {64.0f, 0.5f, -0.25f, 0.0f}, 100.0f, 61},
      {"from a word boundary", {64.0f, 0.5f, -0.25f, 0.0f}, 100.0f, 64},
      {"from the end", {64.0f, 0.5f, -0.25f, 0.0f}, infinity, kTargets},
      {"a negative range", {64.0f, 0.5f, -0.25f, 0.0f}, -1.0f, 0},
      {"a range that is not a number", {64.0f, 0.5f, -0.25f, 0.0f}, std::nanf(""), 0},
  };
  const SensorSlotSet none;
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(targets, c.from, c.centre, c.rangeSquared, true, none),
              OneByOne(targets, c.from, c.centre, c.rangeSquared))
        << c.what;
  }
  EXPECT_EQ(Listed(targets, 0, {}, infinity, true, none).size(), kTargets);
}

TEST(SensorTargetListTest, PositionsThatAreNotNumbersAreNeverInRange) {
  SensorTargetList targets;
  targets.Add({1, 1}, {0.0f, 0.0f, 0.0f, 0.0f});
  targets.Add({2, 2}, {std::nanf(""), 0.0f, 0.0f, 0.0f});
  targets.Add({3, 3}, {0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(Listed(targets, 0, {}, std::numeric_limits<float>::infinity(), true, SensorSlotSet()),
            (std::vector<uint32_t>{0, 2}));
}

TEST(SensorTargetListTest, SlotsCountedInsideAreListedInWalkOrder) {
  SensorTargetList targets;
  FillLine(targets, kTargets);
  SensorSlotSet inside;
  inside.Set(130 * 3);  // target 130
  inside.Set(5 * 3);    // target 5
  inside.Set(2);        // no target has slot 2
  inside.Set(kInstanceSlots + 7);  // out of range: never in the set
  const Vector3 centre = {64.0f, 0.5f, -0.25f, 0.0f};
  EXPECT_EQ(Listed(targets, 0, centre, 1.0f, true, inside), (std::vector<uint32_t>{5, 63, 64, 65, 130}));
  // Without a test (no anchor, suspended), only the slots inside are listed.
  EXPECT_EQ(Listed(targets, 0, centre, 1.0f, false, inside), (std::vector<uint32_t>{5, 130}));
  EXPECT_EQ(Listed(targets, 6, centre, 1.0f, false, inside), (std::vector<uint32_t>{130}));
}

TEST(SensorTargetListTest, ANewListForgetsTheSlotsOfTheOld) {
  SensorTargetList targets;
  FillLine(targets, kTargets);
  SensorSlotSet inside;
  inside.Set(100 * 3);
  targets.Clear();
  targets.Add({7, 7}, {1000.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(targets.Count(), 1u);
  EXPECT_TRUE(Listed(targets, 0, {}, 1.0f, true, inside).empty());
  inside.Set(7);
  EXPECT_EQ(Listed(targets, 0, {}, 1.0f, true, inside), (std::vector<uint32_t>{0}));
  EXPECT_EQ(targets.HandleAt(0).uniqueId, 7u);
  EXPECT_EQ(targets.PositionAt(0).x, 1000.0f);
}

TEST(SensorTargetListTest, SlotSetKeepsSlotsInRangeAndVisitsThemInOrder) {
  SensorSlotSet set;
  for (uint32_t slot : {kInstanceSlots - 1, 64u, 0u, 63u, kInstanceSlots, kInstanceSlots + 100}) set.Set(slot);
  set.Reset(64);
  std::vector<uint32_t> visited;
  set.ForEach([&](uint32_t slot) { visited.push_back(slot); });
  EXPECT_EQ(visited, (std::vector<uint32_t>{0, 63, kInstanceSlots - 1}));
  EXPECT_TRUE(set.Test(63));
  EXPECT_FALSE(set.Test(64));
  EXPECT_FALSE(set.Test(kInstanceSlots));
  set.Clear();
  visited.clear();
  set.ForEach([&](uint32_t slot) { visited.push_back(slot); });
  EXPECT_TRUE(visited.empty());
}

}  // namespace
}  // namespace zyn::test
