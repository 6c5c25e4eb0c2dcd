// Consumable node: set, add, take and rate changes in input order, reported with the amount,
// its percentage and the rates; a read alone reports; the component's events are heard.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace consumable_nodes {

using zyn::AGValue;

constexpr uint32_t kTankId = 140;

class ConsumableNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // record_ is declared last but is already filled here, since member initialisers run before this
  // body. The component array has to exist before a component is created in it.
  ConsumableNodesTest() {
    zyn::InitEventSystem();
    zyn::ConsumableComponentArray().Construct("ConsumableComponentArray");
    tank = zyn::CreateConsumableComponent(world.Add(kTankId), &record_);
  }
  // The graph goes first, so its node is gone before the components are removed. The pointer is
  // cleared because the base destructors run after this body.
  ~ConsumableNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::ConsumableComponentArray().RemoveAll();
  }
  // The latest amount, percentage and two rates, from outputs 6 to 9. Each of them must have sent
  // something, since back() on an empty list is undefined.
  std::vector<float> Floats() const {
    std::vector<float> floats;
    for (uint32_t output = 6; output < 10; ++output) floats.push_back(On(output).back().AsFloat());
    return floats;
  }

  test::InstanceWorld world;
  zyn::ConsumableComponent* tank = nullptr;

 private:
  // Starts at 10 of 20, neither draining nor filling.
  zyn::ConsumableRecord record_ = {10.0f, 20.0f, 0.0f, 0.0f};
};

TEST_F(ConsumableNodesTest, ChangesApplyInInputOrderAndAreReported) {
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(Build(187, Record().U32(0, kTankId).F32(4, 30.0f).F32(8, 2.0f).Size(16), 10, 10), nullptr);
  // The order shows in the result: set then take ends at 0, while take then set would end at 20.
  // Both changes share one report.
  Write(3, AGValue::Signal());
  Write(5, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 6, 7, 8, 9}));
  EXPECT_EQ(Floats(), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f})) << "set to 30 (held at 20), then take 30";
  // Input 2 replaces the record's 30 as the amount. From 0 this gives 15, which is 75 percent of
  // 20, and input 7 starts the drain at the record's rate of 2.
  Write(2, AGValue::Float(15.0f));
  Write(4, AGValue::Signal());
  Write(7, AGValue::Signal());
  Drain();
  EXPECT_EQ(Floats(), (std::vector<float>{15.0f, 75.0f, 2.0f, 0.0f}));
  // The component's clock counts milliseconds. The read on input 1 brings the amount up to date:
  // 15 - 2 * 2 = 11, or 55 percent of 20.
  tank->now += 2000;
  Clear();
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Floats(), (std::vector<float>{11.0f, 55.0f, 2.0f, 0.0f})) << "two seconds at 2 a second";
  Clear();
  Write(2, AGValue::Float(1.0f));
  Drain();
  EXPECT_TRUE(Outputs().empty()) << "a value alone changes nothing";
}

// The events go to the tank's own instance. The first comes out on output 2 and the second on
// output 5, in the order they were sent.
TEST_F(ConsumableNodesTest, TheComponentsEventsAreHeard) {
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(Build(187, Record().U32(0, kTankId).Size(16), 10, 10), nullptr);
  zyn::Instance* instance = zyn::FindInstanceByIntroID(kTankId);
  for (const char* name : {"evConsumableComponentIsEmpty", "evConsumableComponentFillDrainStopped"}) {
    zyn::GetEventManager()->SendByName(name, instance, 0, nullptr, 0);
  }
  zyn::UpdateEventSystem(0.0f, 0.0f);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 5}));
}

}  // namespace consumable_nodes
}  // namespace nodetest
