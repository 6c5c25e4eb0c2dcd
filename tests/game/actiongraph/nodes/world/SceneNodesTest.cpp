// Element switch nodes on a packed unit loaded into a stream slot: which of the state and
// the two switches wins, the terrain group's hidden bits, the scene's cells and occluders
// by id, a portal of the unit's table reaching its scene portal, and the
// outputs that fire without an element (cell, signal) and those that do not.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/instance/units/UnitData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "engine/world/units/UnitSignalScene.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/LightUnits.h"
#include "tests/support/UnitFixtures.h"

namespace nodetest {
namespace scene_nodes {

using zyn::AGValue;

// Exercises five switch nodes, 417 to 421, for terrain groups, cells, portals, occluders and
// signals. They share one input layout: input 0 carries a state, and inputs 1 and 2 are the two
// switches. Terrain and portals are fakes that hold or log what they are told, while cells and
// occluders live in a real scene built from packed data. Fire writes a set of inputs and drains
// once, after which a test compares the element's state and the outputs. Whether a missing element
// still fires the output depends on the node, so each kind is tested for it.
constexpr uint16_t kHarbour = 10;
// The id of a unit that is not loaded, for records that must find nothing.
constexpr uint16_t kAway = 77;
constexpr int32_t kGroupIndex = 2;
constexpr uint16_t kCellGroupId = 5;
constexpr uint16_t kOccluderId = 9;
constexpr uint32_t kHiddenBits = 0x3;

// One terrain group, entry kGroupIndex of the harbour's table, with a flag word.
class OneTerrainGroup final : public zyn::TerrainGroups {
 public:
  // The address of the flag word serves as the group's handle, which Flags and SetFlags cast back.
  // Any other unit or index gives null, the answer for an unknown group.
  void* Find(zyn::StreamUnit& unit, int32_t index) override {
    return unit.unitId == kHarbour && index == kGroupIndex ? &flags : nullptr;
  }
  uint32_t Number(void*) override { return 0; }
  uint32_t Flags(void* group) override { return *static_cast<uint32_t*>(group); }
  void SetFlags(void* group, uint32_t value) override { *static_cast<uint32_t*>(group) = value; }
  void SetVisible(void*, bool) override {}
  void* GroupOfTriangle(const zyn::MeshTriangle*) override { return nullptr; }
  // The starting bit lies outside kHiddenBits, so the group begins visible and a node that
  // overwrites the whole word is caught.
  uint32_t flags = 0x10;
};

// A scene with one loaded group: a cell of id kCellGroupId holding an occluder of id
// kOccluderId, built from the packer's writer.
struct OneCellScene {
  OneCellScene() { group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, nullptr); }
  static packer::ByteLayout Layout() {
    packer::CellGroupSource source{.name = "harbour"};
    source.cells.push_back({.name = "quay", .id = kCellGroupId, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}});
    // The occluder starts disabled so that enabling it is a visible change. Its three points all
    // have x = 2, which puts them on the plane given beside them.
    source.cells[0].occluders.push_back({.id = kOccluderId, .planes = {{1, 0, 0, 2}},
                                          .points = {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}}, .enabled = false});
    return packer::LayOutCellGroup(source);
  }
  // The order of these members matters: the constructor body builds the group from the data inside
  // the scene, and the scene is destroyed before the bytes it was built from.
  cells_test::PlacedGroup data{Layout()};
  zyn::Scene scene{nullptr};
  zyn::SceneCellGroup* group = nullptr;
};

// Scene portals that log their switches; nothing else is asked of it here.
class PortalLog final : public zyn::UnitSignalScene {
 public:
  void* FindCellLink(zyn::StreamUnit&, const zyn::Vector3&, float) override { return nullptr; }
  void* CreatePortal(void*, const zyn::StoredVector (&)[4], uint32_t, uint32_t) override { return nullptr; }
  void ReleasePortal(void*) override {}
  void ConnectPortal(void*, void*) override {}
  void* PortalTarget(void*) override { return nullptr; }
  void EnablePortal(void* portal, bool on) override { switches.emplace_back(portal, on); }
  void ConnectDynamic(void*, void*, bool) override {}
  zyn::CellGroupUserData* PortalGroup(void*) override { return nullptr; }
  zyn::CellGroupUserData* CellLinkGroup(void*) override { return nullptr; }
  std::vector<std::pair<void*, bool>> switches;
};

class SceneNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The scoped services are members, so they are still in place while this body destroys the
  // graph.
  ~SceneNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  // Fires the inputs in one activation.
  void Fire(std::initializer_list<uint32_t> inputs) {
    // Input 0 takes a bool, always true here, and the other inputs take plain signals. Draining
    // after the loop rather than inside it is what lets two switches compete in the same
    // activation.
    for (uint32_t input : inputs) Write(input, input == 0 ? AGValue::Bool(true) : AGValue::Signal());
    Drain();
  }

  test::LoadedLightUnit unit{0, test::HarbourUnit()};
  OneTerrainGroup terrain;
  OneCellScene scene;
  PortalLog portals;
  // The service members come after the fakes they point to, so each slot is given up before its
  // fake is destroyed.
  zyn::ScopedService<zyn::TerrainGroups> useTerrain{zyn::TerrainGroupsSlot(), terrain};
  zyn::ScopedService<zyn::IScene> useScene{zyn::SceneSlot(), scene.scene};
  zyn::ScopedService<zyn::UnitSignalScene> usePortals{zyn::UnitSignalSceneSlot(), portals};
};

TEST_F(SceneNodesTest, TheTerrainGroupsSwitchesDecideWithoutChangingItsHiddenState) {
  const Record record = Record().U8(0, 1).U8(12, 0).U16(14, kHarbour).U16(16, kGroupIndex);
  ASSERT_NE(Build(417, record, 3, 1), nullptr);
  EXPECT_EQ(terrain.flags, 0x10u) << "not applied at start without its byte";
  struct Case {
    std::initializer_list<uint32_t> inputs;
    bool hidden;
  };
  // Input 1 shows the group although the record's state byte is 1, and input 2 hides it and wins
  // when both arrive together. The second {1} proves that the earlier hide does not stick, and a
  // true state on input 0 hides the group again.
  for (const Case& c : {Case{{1}, false}, Case{{2}, true}, Case{{1, 2}, true}, Case{{1}, false}, Case{{0}, true}}) {
    Fire(c.inputs);
    EXPECT_EQ(terrain.flags & kHiddenBits, c.hidden ? kHiddenBits : 0u);
    EXPECT_EQ(terrain.flags & 0x10u, 0x10u) << "other bits stay";
  }
  EXPECT_EQ(On(0).size(), 5u);
}

TEST_F(SceneNodesTest, ATerrainGroupAppliesAtStartByItsByteAndNotForAnUnknownGroup) {
  ASSERT_NE(Build(417, Record().U8(0, 1).U8(12, 1).U16(14, kHarbour).U16(16, kGroupIndex), 3, 1), nullptr);
  EXPECT_EQ(terrain.flags & kHiddenBits, kHiddenBits);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Index 3 is unknown to the fake, so neither the byte that applies the state at start nor the
  // later signal may fire the output.
  Rebuild(417, Record().U8(0, 1).U8(12, 1).U16(14, kHarbour).U16(16, kGroupIndex + 1), 3, 1);
  Fire({2});
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(SceneNodesTest, CellsSwitchWithTheDisableWinningAndReportEvenWhenMissing) {
  ASSERT_NE(scene.group, nullptr);
  zyn::SceneCell* cell = scene.scene.FindCellById(kCellGroupId);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(Build(418, Record().U8(0, 0).U16(4, kCellGroupId), 3, 1), nullptr);
  std::vector<bool> states;
  Fire({1});
  states.push_back(cell->IsActive());
  // Both switches arrive at once and the cell ends up inactive. For cells a true state means
  // active, the reverse of the terrain node, where it means hidden.
  Fire({1, 2});
  states.push_back(cell->IsActive());
  Fire({0});
  states.push_back(cell->IsActive());
  EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
  // No cell has id 6, yet the signal still fires the output, unlike the terrain and occluder
  // nodes.
  Rebuild(418, Record().U8(0, 0).U16(4, kCellGroupId + 1), 3, 1);
  Fire({1});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(SceneNodesTest, OccludersSwitchByIdAndIdZeroIsNone) {
  ASSERT_NE(Build(420, Record().U8(0, 0).U16(2, kOccluderId), 3, 1), nullptr);
  EXPECT_FALSE(scene.scene.IsOccluderEnabled(kOccluderId));
  Fire({1});
  EXPECT_TRUE(scene.scene.IsOccluderEnabled(kOccluderId));
  Fire({2});
  EXPECT_FALSE(scene.scene.IsOccluderEnabled(kOccluderId));
  EXPECT_EQ(On(0).size(), 2u);
  // Id 0 means no occluder at all, so the signal is dropped without an output.
  Rebuild(420, Record().U8(0, 0).U16(2, 0), 3, 1);
  Fire({1});
  EXPECT_TRUE(Outputs().empty());
  EXPECT_FALSE(scene.scene.IsOccluderEnabled(kOccluderId));
  EXPECT_FALSE(scene.scene.IsOccluderEnabled(kCellGroupId)) << "a cell's id names no occluder";
}

TEST_F(SceneNodesTest, APortalOfTheUnitsTableReachesItsScenePortalAndBadIndexesDoNothing) {
  int scenePortal = 0;
  zyn::CellGroupUserData group(unit.Unit());
  // The record's index 1 picks the unit's portal 1, whose linkIndex of 1 picks the second entry
  // here, the address of scenePortal. That address is only compared, never read as a portal.
  group.portals = {nullptr, &scenePortal};
  unit.Unit().cellGroupData = &group;
  unit.Unit().unitData->contents->portals.Get()[1].linkIndex = 1;
  ASSERT_NE(Build(419, Record().U8(0, 1).U16(2, kHarbour).U16(4, 1), 3, 1), nullptr);
  Fire({2});
  EXPECT_EQ(portals.switches, (std::vector<std::pair<void*, bool>>{{&scenePortal, false}}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // The first two records fail on the portal index and the third on its unit, which is not loaded
  // although index 0 is an ordinary one.
  for (const Record& bad : {Record().U8(0, 1).U16(2, kHarbour).U16(4, 0xFFFF), Record().U8(0, 1).U16(2, kHarbour).U16(4, 2),
                            Record().U8(0, 1).U16(2, kAway).U16(4, 0)}) {
    Rebuild(419, bad, 3, 1);
    Fire({1});
    EXPECT_TRUE(Outputs().empty());
  }
  // The group is local to this test while the unit belongs to the fixture, so the link is cut
  // before the group goes out of scope.
  unit.Unit().cellGroupData = nullptr;
}

TEST_F(SceneNodesTest, ASignalReportsAtStartAndEvenWithoutItsUnit) {
  // The unit is not loaded, yet the node reports once when built and once more for the signal,
  // giving two zeros in the uncleared outputs.
  ASSERT_NE(Build(421, Record().U8(0, 1).U16(2, kAway).U16(4, 0), 3, 1), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Fire({2});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
}

}  // namespace scene_nodes
}  // namespace nodetest
