// The terrain-group node against a scripted set of groups: shown or hidden only while the
// unit is loaded and the group exists.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace debug_draw_nodes {

using zyn::AGValue;

constexpr int32_t kUnitId = 7;

// Unit 7 has group 2 only; its visibility is recorded.
class ScriptedTerrainGroups final : public zyn::TerrainGroups {
 public:
  // The address of number stands in for the group. The other methods ignore the handle they are
  // given, so null or not null is all that matters here.
  void* Find(zyn::StreamUnit& unit, int32_t index) override {
    return unit.unitId == kUnitId && index == 2 ? &number : nullptr;
  }
  uint32_t Number(void*) override { return number; }
  uint32_t Flags(void*) override { return 0; }
  void SetFlags(void*, uint32_t) override {}
  void SetVisible(void*, bool visible) override { shown.push_back(visible); }
  void* GroupOfTriangle(const zyn::MeshTriangle*) override { return nullptr; }
  uint32_t number = 42;
  std::vector<bool> shown;
};

class DebugDrawNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Stream units are shared by the whole process. Resetting them on both sides keeps a unit loaded
  // here out of the next test, and one left by an earlier test out of this one.
  DebugDrawNodesTest() { zyn::ResetStreamUnits(); }
  ~DebugDrawNodesTest() override { zyn::ResetStreamUnits(); }
  static void LoadUnit() {
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kUnitId;
    unit.state = zyn::StreamUnit::kLoaded;
  }
  static Record Group(bool hidden, uint16_t group) { return Record().U8(0, hidden).U16(2, kUnitId).U16(4, group); }

  // Declared before useGroups, which refers to it, so it is destroyed after the service slot has
  // let go.
  ScriptedTerrainGroups groups;
  zyn::ScopedService<zyn::TerrainGroups> useGroups{zyn::TerrainGroupsSlot(), groups};
};

TEST_F(DebugDrawNodesTest, ATerrainGroupIsShownOrHiddenOnlyInALoadedUnit) {
  Build(286, Group(true, 2), 1, 1);
  EXPECT_TRUE(groups.shown.empty()) << "the unit is not loaded";
  EXPECT_TRUE(Outputs().empty());
  LoadUnit();
  // The node acts while its graph is built, so a fresh graph is needed for it to see the unit
  // loaded since.
  Rebuild(286, Group(true, 2), 1, 1);
  EXPECT_EQ(groups.shown, std::vector<bool>{false}) << "hidden at start";
  Write(0, AGValue::Bool(false));
  Drain();
  // The input says hidden while the recorder logs visible, so the values are inverted: true at the
  // start logged false, and the written false logs true. Each of the two changes fired output 0
  // once.
  EXPECT_EQ(groups.shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));
  Rebuild(286, Group(false, 3), 1, 1);
  EXPECT_TRUE(Outputs().empty()) << "a group the unit does not have";
}

}  // namespace debug_draw_nodes
}  // namespace nodetest
