// Cover point, spawn point and navigation element nodes on a packed unit loaded into a stream
// slot, with NPC points and navigation elements that a fake keeps: the enable winning, the
// first matching case of the cover node, the index from its input (which the harness's
// feeder connects, so the data's index is passed over), status and
// occupant, the held index before the unit ever loaded, and the late switches applying once
// their unit arrives.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/world/units/UnitNavigationElements.h"
#include "game/npc/UnitNpcPoints.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightUnits.h"
#include "tests/support/UnitFixtures.h"

namespace nodetest {
namespace cover_point_nodes {

using zyn::AGValue;

// Runs the nodes against one harbour unit in stream slot 0, while a fake standing in for both unit
// services answers their queries and logs the switches they make. A test writes inputs, drains the
// graph and then compares the fake's logs and matrices with the outputs sent. All inputs of one
// Fire call are written before the single drain, which is what lets a test see which of two
// competing inputs wins. The late switches are tested by changing the unit's load state between
// frames.
constexpr uint16_t kHarbour = 10;
constexpr uint32_t kGuardId = 180;

// Two cover points and two spawn points per unit, a navigation of two helpers and one
// obstacle; switches are logged as {index, on}.
class TwoOfEach final : public zyn::UnitNpcPoints, public zyn::UnitNavigationElements {
 public:
  // Cover point 1 gets a translation with a different number on each axis, so a test can tell from
  // a single component that the right point and axis were read.
  TwoOfEach() {
    for (zyn::Matrix& matrix : covers) matrix.SetIdentity();
    covers[1].SetTranslation({4, 5, 6, 1});
  }
  uint32_t SpawnPointCount(const zyn::StreamUnit&) override { return 2; }
  void SetSpawnPointEnabled(zyn::StreamUnit&, uint32_t index, bool enabled, bool mirror) override {
    // The pair holds true only if both the enable and the mirror argument are set, so an expected
    // true checks both, while a false does not tell which was missing.
    spawns.emplace_back(index, enabled && mirror);
  }
  uint32_t CoverCount(const zyn::StreamUnit&) override { return 2; }
  void SetCoverEnabled(zyn::StreamUnit&, uint32_t index, bool on) override { coverSwitches.emplace_back(index, on); }
  zyn::Matrix CoverMatrix(zyn::StreamUnit&, uint32_t index) override { return covers[index]; }
  void SetCoverMatrix(zyn::StreamUnit&, uint32_t index, const zyn::Matrix& matrix) override { covers[index] = matrix; }
  // Gives the same matrix as CoverMatrix, so a move made through SetCoverMatrix is visible to the
  // turn that follows it.
  zyn::Matrix ResolvedCoverMatrix(zyn::StreamUnit&, uint32_t index) override { return covers[index]; }
  // Usable and available give opposite answers for cover point 1, which shows which of the two a
  // status node asked.
  bool IsCoverUsable(zyn::StreamUnit&, uint32_t index) override { return index == 1; }
  bool IsCoverAvailable(zyn::StreamUnit&, uint32_t) override { return false; }
  zyn::Instance* CoverNpcOccupant(zyn::StreamUnit&, uint32_t index) override { return index == 1 ? guard : nullptr; }
  uint32_t JumpHelperCount(const zyn::StreamUnit&) override { return 2; }
  void SetJumpHelperEnabled(zyn::StreamUnit&, uint32_t index, bool on) override { helpers.emplace_back(index, on); }
  const uint8_t* JumpHelperRecord(const zyn::StreamUnit&, uint32_t) override { return nullptr; }
  void SetJumpHelperRecordEnabled(const uint8_t*, bool) override {}
  uint32_t PlannerObstacleCount(const zyn::StreamUnit&) override { return 1; }
  void SetPlannerObstacleEnabled(zyn::StreamUnit&, uint32_t index, bool on) override { obstacles.emplace_back(index, on); }

  zyn::Matrix covers[2];
  zyn::Instance* guard = nullptr;
  std::vector<std::pair<uint32_t, bool>> spawns, coverSwitches, helpers, obstacles;
};

class CoverPointNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  CoverPointNodesTest() { points.guard = &world.Add(kGuardId); }
  // The graph is destroyed here, while the unit, the world and the installed services still exist;
  // the members go only after this body, and the harness base after them.
  ~CoverPointNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  void Fire(std::initializer_list<uint32_t> inputs) {
    for (uint32_t input : inputs) Write(input, AGValue::Signal());
    Drain();
  }

  test::LoadedLightUnit unit{0, test::HarbourUnit()};
  test::InstanceWorld world;
  TwoOfEach points;
  // Declared after points, so the services are installed once the fake exists and taken out again
  // before it is destroyed.
  zyn::ScopedService<zyn::UnitNpcPoints> usePoints{zyn::UnitNpcPointsSlot(), points};
  zyn::ScopedService<zyn::UnitNavigationElements> useNavigation{zyn::UnitNavigationElementsSlot(), points};
};

TEST_F(CoverPointNodesTest, TheCoverNodeTakesTheFirstMatchingCaseWithTheEnableWinning) {
  // The word at 40 is the cover index that counts: the switches below land on point 1 although the
  // half word at 46 is 0.
  ASSERT_NE(Build(408, Record().U8(0, 0).U32(40, 1).U16(44, kHarbour).U16(46, 0).Size(48), 7, 2), nullptr);
  Fire({1, 3});
  Fire({1, 2});
  Fire({2});
  EXPECT_EQ(points.coverSwitches, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {1, true}, {1, false}}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0})) << "inputs 1 and 3 together only enable";
  Fire({3});
  ASSERT_EQ(On(1).size(), 1u);
  // Component 1 of the sent position is y, the 5 of the fake's translation {4, 5, 6}.
  EXPECT_EQ(On(1)[0].AsFloat(1), 5.0f);
  Write(4, AGValue::Position(7, 8, 9));
  Drain();
  EXPECT_EQ(points.covers[1].GetTranslation().z, 9.0f);
  // The turn follows the move to {7, 8, 9}; if it rebuilt the matrix without the stored
  // translation, x would no longer be 7.
  Write(5, AGValue::Vector(0, 0, 0));
  Drain();
  EXPECT_EQ(points.covers[1].GetTranslation().x, 7.0f) << "a turn keeps the resolved translation";
  // The fake counts two cover points, so 0 and 1 are valid and 2 is the first index refused; not
  // even the enable is reported.
  Rebuild(408, Record().U32(40, 2).U16(44, kHarbour).U16(46, 0).Size(48), 7, 2);
  Fire({1});
  EXPECT_TRUE(Outputs().empty()) << "an index at the unit's count";
}

TEST_F(CoverPointNodesTest, TheStatusReportsUsabilityAndTheOccupantsId) {
  ASSERT_NE(Build(409, Record().U32(0, 1).U16(4, kHarbour).U16(6, 0).U8(8, 0), 2, 4), nullptr);
  Fire({0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 3}));
  EXPECT_EQ(On(3)[0].words[0], kGuardId);
  // Only the byte at 8 changes: with 0 the first output was 0, matching the fake's usable answer,
  // and with 1 it is output 1, matching its refusal of availability. The occupant is reported both
  // times.
  Rebuild(409, Record().U32(0, 1).U16(4, kHarbour).U16(6, 0).U8(8, 1), 2, 4);
  Fire({0});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(CoverPointNodesTest, TheHeldIndexIsNoCoverPointUntilItsUnitHasLoaded) {
  // With the byte at 1 set, the node sends at the start without being fired. Unit 77 is not the
  // loaded one, so the value is all ones instead of the index 3.
  ASSERT_NE(Build(410, Record().U8(1, 1).U16(2, 77).U16(4, 3), 1, 1), nullptr);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].words[0], 0xFFFFFFFFu);
  Rebuild(410, Record().U8(1, 0).U16(2, kHarbour).U16(4, 3), 1, 1);
  EXPECT_TRUE(Outputs().empty());
  Fire({0});
  // The held index is sent as stored: 3 goes out although the fake counts two cover points.
  EXPECT_EQ(On(0)[0].words[0], 3u);
}

TEST_F(CoverPointNodesTest, LateSwitchesApplyWhenTheirUnitArrivesWithTheEnableWinning) {
  // The byte at 0 is the state applied at the start, here off, and the half word at 14 is the
  // index of the helper.
  ASSERT_NE(Build(412, Record().U8(0, 0).U16(12, kHarbour).U16(14, 1).Size(16), 3, 1), nullptr);
  EXPECT_EQ(points.helpers, (std::vector<std::pair<uint32_t, bool>>{{1, false}})) << "applied at start";
  Fire({1, 2});
  EXPECT_EQ(points.helpers.back(), (std::pair<uint32_t, bool>{1, true}));

  // Set before the rebuild, so the node starts with its unit not yet loaded and has to wait; the
  // two frames that follow must not switch anything.
  unit.Unit().state = zyn::StreamUnit::kLoading;
  Rebuild(415, Record().U8(0, 1).U16(12, kHarbour).U16(14, 0).Size(16), 3, 1);
  Frames(2);
  EXPECT_TRUE(points.obstacles.empty());
  unit.Unit().state = zyn::StreamUnit::kLoaded;
  // The second frame would show a repeated switch, since the log must hold exactly one entry.
  Frames(2);
  EXPECT_EQ(points.obstacles, (std::vector<std::pair<uint32_t, bool>>{{0, true}}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "applied once, then off the update list";
}

TEST_F(CoverPointNodesTest, ASpawnPointActsOnlyWhenAnInputWasWritten) {
  // The byte at 0 asks for on, yet unlike the late switches this node leaves the spawn point alone
  // at the start.
  ASSERT_NE(Build(411, Record().U8(0, 1).U16(12, kHarbour).U16(14, 1).U8(16, 1), 3, 1), nullptr);
  EXPECT_TRUE(points.spawns.empty()) << "nothing written at start";
  Fire({1});
  Fire({2});
  EXPECT_EQ(points.spawns, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {1, false}}));
}

}  // namespace cover_point_nodes
}  // namespace nodetest
