// World unit nodes on a packed unit loaded into a stream slot: part switches reaching the
// part activation (queued for a loaded unit, answered by the query), part waits answered a
// frame later, unit loads and unloads through the manager's queue with their reports, and
// the start unit handed to the game globals.

#include <gtest/gtest.h>

#include <vector>

#include "engine/script/natives/game/GameGlobalsServices.h"
#include "engine/world/units/UnitActivationManager.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/LightUnits.h"
#include "tests/support/UnitFixtures.h"

namespace nodetest {
namespace world_unit_nodes {

using zyn::AGValue;

constexpr uint16_t kHarbour = 10;  // the fixture unit's id
constexpr uint16_t kAway = 77;     // a unit in no slot
constexpr int32_t kStorm = 1;      // the fixture's part that starts inactive

class WorldUnitNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // A new activation manager for each test keeps queued commands and part waits from carrying
  // over. The unit has to be registered with it before any switch can find it.
  WorldUnitNodesTest() {
    zyn::CreateUnitActivationManager();
    zyn::GetUnitActivationManager().RegisterUnit(unit.Unit(), false);
  }
  // The graph is destroyed first. Then a new manager replaces the one the unit was registered
  // with, while the unit member is still alive, so no registration outlasts the unit.
  ~WorldUnitNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::CreateUnitActivationManager();
  }
  // The record layout the part switch node reads: the unit id as 16 bits at offset 0, the part
  // index as 32 bits at offset 4.
  static Record UnitPart(uint16_t unitId, int32_t part) { return Record().U16(0, unitId).I32(4, part); }

  test::LoadedLightUnit unit{0, test::HarbourUnit()};
  // Publishes the harness's own runtime as the graph manager service, so unit requests made
  // through the service end up in the runtime the tests step.
  zyn::ScopedService<zyn::ActionGraphManager> useRuntime{zyn::ActionGraphManagerSlot(), runtime};
};

TEST_F(WorldUnitNodesTest, PartSwitchesReachTheLoadedUnitAtTheFramesCommandsAndTheQueryReportsThem) {
  ASSERT_NE(Build(425, UnitPart(kHarbour, kStorm), 6, 6), nullptr);
  // Both signals are written before one drain, so the query runs in the same pass as the
  // activation. The activation is only queued by then, and the query still answers 0.
  Write(0, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2})) << "the query runs before the queued activation";
  EXPECT_EQ(On(2)[0].words[0], 0u);
  zyn::GetUnitActivationManager().ProcessFrameCommands();
  EXPECT_TRUE(zyn::IsUnitPartActive(unit.Unit(), kStorm));
  Clear();
  // Query, deactivate, query. The commands are processed after each signal, so the second query
  // sees the deactivation: the answers are 1, then 0.
  for (uint32_t input : {2u, 5u, 2u}) {
    Write(input, AGValue::Signal());
    Drain();
    zyn::GetUnitActivationManager().ProcessFrameCommands();
  }
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 5, 2}));
  EXPECT_EQ(On(2)[0].words[0], 1u);
  EXPECT_EQ(On(2)[1].words[0], 0u) << "deactivating only leaves the part inactive";
}

TEST_F(WorldUnitNodesTest, APartSwitchForAUnitAwayWaitsForItAndTheQueryStaysSilent) {
  ASSERT_NE(Build(425, UnitPart(kAway, 0), 6, 6), nullptr);
  Write(0, AGValue::Signal());
  Write(2, AGValue::Signal());
  Drain();
  // The switch reports on output 0 although its unit is in no slot, because it reports the request
  // and not its effect. The query on input 2 sends nothing, and the command stays pending in the
  // manager.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(zyn::GetUnitActivationManager().PendingCommandCount(), 1u);
}

TEST_F(WorldUnitNodesTest, AWaitIsAnsweredTheFrameAfterTheActivationPassedOnIt) {
  // Part 0 is already requested, so the wait ends on output 0. A part that was never requested
  // ends on output 1, as the second half shows.
  ASSERT_NE(Build(424, Record().U16(0, kHarbour).U8(2, 1).I32(4, 0), 1, 2), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // The manager has to pass over the waits before the frame in which the node looks for its
  // answer. The second frame shows that the node does not answer again.
  zyn::GetUnitActivationManager().ProcessPartWaits();
  Frame();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "the requested part is in; one answer, then the node stops";

  Rebuild(424, Record().U16(0, kHarbour).U8(2, 1).I32(4, kStorm), 1, 2);
  Write(0, AGValue::Signal());
  Drain();
  zyn::GetUnitActivationManager().ProcessPartWaits();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "the storm part was never requested";
}

TEST_F(WorldUnitNodesTest, UnloadsGoThroughTheManagersQueueAndUnitsInNoSlotReportAtOnce) {
  ASSERT_NE(Build(423, Record().U16(0, kHarbour).U8(2, 0), 2, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
  // The unload reaches the services only when the runtime works through its queue; until then the
  // node has sent nothing. The frames that follow bring a single report.
  runtime.ProcessUnitRequests(false);
  EXPECT_EQ(services.unloads, (std::vector<int32_t>{kHarbour}));
  Frame();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(423, Record().U16(0, kAway).U8(2, 1), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  // With unit 77 in no slot there is nothing to wait for, so the report comes in the same drain as
  // the signal.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  runtime.ProcessUnitRequests(false);
  // The services keep their log across the rebuild, so the one entry is the harbour's unload from
  // the first half.
  EXPECT_EQ(services.unloads.size(), 1u) << "nothing queued for a unit in no slot";
}

TEST_F(WorldUnitNodesTest, ALoadReportsOnceTheUnitHasArrivedAndGivesUpOnAUnitInNoSlot) {
  ASSERT_NE(Build(414, Record().U16(0, kHarbour).Size(5), 3, 1), nullptr);
  // The fixture's unit starts out loaded. Setting it back to loading makes the node wait, and the
  // test decides when the unit arrives.
  unit.Unit().state = zyn::StreamUnit::kLoading;
  Write(0, AGValue::Signal());
  Drain();
  runtime.ProcessUnitRequests(true);
  EXPECT_EQ(services.loads, (std::vector<uint16_t>{kHarbour}));
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "still loading";
  unit.Unit().state = zyn::StreamUnit::kLoaded;
  // The first frame after the arrival sends the report; the second checks that it is sent once.
  Frame();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(414, Record().U16(0, kAway).Size(5), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  // A load for a unit in no slot stays silent, unlike an unload, which reports at once.
  Frames(2);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(WorldUnitNodesTest, TheStartUnitGoesToTheGameGlobals) {
  zyn::GameGlobalsServices& globals = zyn::GameGlobalsServicesSlot().Get();
  // A name is set beforehand so that the empty name expected below can only come from the node
  // having written it.
  globals.SetStartUnitName("somewhere");
  ASSERT_NE(Build(426, Record().U16(0, kHarbour), 2, 1), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_STREQ(globals.StartUnitName(), "") << "no unit name list is loaded: the object list names nothing";
}

}  // namespace world_unit_nodes
}  // namespace nodetest
