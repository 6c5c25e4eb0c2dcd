// Outfit nodes: the named outfit applied, the requests of each mode to the outfit manager, and
// its reports taken only for the node's own requests (every report when listening), delivered
// on the next frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace outfit_nodes {

using zyn::AGValue;

// Drives nodes 149 and 150 against one hero and checks two traces: the calls logged in
// services.outfitCalls and the outputs the graph sent. Write puts a signal on an input, Drain runs
// what it set off, and Frame lets out a report the node has held back. Report plays the manager's
// part by sending the event itself, so a test picks the request id the node has to match.
constexpr uint32_t kHeroId = 160;

class OutfitNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  OutfitNodesTest() {
    zyn::InitEventSystem();
    objectData_.objectId = 11;
    hero = &world.Add(kHeroId);
    hero->objectData = &objectData_;
  }
  // The graph is destroyed in this body because world and objectData_, members of this class, are
  // gone before the NodeHarness base is torn down.
  ~OutfitNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
  }
  // An outfit of -1 stands for the one the hero wears: mode 1 with -1 releases 1/2.
  static Record Manage(uint32_t mode, int32_t outfit, bool alternate, bool alsoPreload) {
    return Record().U32(0, mode).I32(4, outfit).U8(8, alternate ? 1 : 0).U8(9, alsoPreload ? 1 : 0).U32(12, kHeroId);
  }
  // Stops short of running a frame, so a test can look at the outputs both before and after the
  // next one.
  void Report(uint32_t requestId) {
    const zyn::OutfitReport report = {hero, 1, 0, 0, 1, 3, requestId};
    zyn::GetEventManager()->SendByName("evOutfitManager", nullptr, sizeof report, &report, 0);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  }

  test::InstanceWorld world;
  zyn::Instance* hero = nullptr;

 private:
  zyn::ObjectData objectData_;
};

TEST_F(OutfitNodesTest, TheNamedOutfitIsApplied) {
  ASSERT_NE(Build(149, Record().U32(0, kHeroId).U32(4, 77), 3, 1), nullptr);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(services.outfitCalls, std::vector<std::string>{"apply 77"});
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
}

TEST_F(OutfitNodesTest, EachModeAsksTheManager) {
  struct Case {
    Record record;
    std::vector<std::string> calls;
  };
  // The hero wears outfit 2 of set 1.
  const std::vector<Case> cases = {
      {Manage(0, 4, true, false), {"preload 1/4 alternate"}},
      {Manage(1, -1, false, false), {"release 1/2"}},
      {Manage(2, 4, false, false), {"release 1/2", "release 1/2 alternate", "set after release 1/4"}},
      {Manage(2, -1, true, true), {"preload 1/2", "set 1/2 alternate"}},
      {Manage(2, 2, false, false), {"set 1/2", "release 1/2 alternate"}},
      {Manage(3, 4, false, false), {}},
  };
  // Mode 2 with outfit 4 releases both variants of the worn outfit 2 before it sets 1/4; with
  // outfit 2 itself it releases only the alternate.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    services.outfitCalls.clear();
    Rebuild(150, cases[i].record, 2, 7);
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_EQ(services.outfitCalls, cases[i].calls);
  }
}

TEST_F(OutfitNodesTest, ReportsOfItsOwnRequestsArriveOnTheNextFrame) {
  // The preload asked for below gets id 40, so a report for 39 belongs to someone else.
  services.nextRequest = 40;
  ASSERT_NE(Build(150, Manage(0, 4, false, false), 2, 7), nullptr);
  Write(1, AGValue::Signal());
  Drain();
  Report(39);
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "another request's report";
  Report(40);
  EXPECT_TRUE(Outputs().empty()) << "not before the next frame";
  Frame();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(On(5)[0].AsInt(), 3);
  EXPECT_EQ(On(6)[0].words[0], kHeroId);
  Clear();
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "one batch per report";
  // Listening takes every report; a manager that started nothing never reports to the others.
  Rebuild(150, Manage(3, 0, false, false), 2, 7);
  // Mode 3 asks the manager for nothing, so 12 matches no request of this node and is still heard.
  Report(12);
  Frame();
  EXPECT_EQ(Outputs().size(), 7u);
}

}  // namespace outfit_nodes
}  // namespace nodetest
