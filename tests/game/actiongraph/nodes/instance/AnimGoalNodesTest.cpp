// Anim-goal nodes: the test against the input's value or the data's named one, and the watch
// that fires on taking the value and on leaving it only after having taken it, stops and
// starts again.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace anim_goal_nodes {

using zyn::AGValue;

constexpr uint32_t kDeerId = 61;
constexpr uint32_t kSlot = 3;
constexpr uint32_t kNamed = 0xBEEF;

class AnimGoalNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The event system and the component array must exist before the deer gets its component. The
  // skeleton has no bones, since these tests touch goal slots and no pose.
  AnimGoalNodesTest() {
    zyn::InitEventSystem();
    zyn::AnimatedComponents().Construct("AnimatedComponentArray");
    deer_ = &world.Add(kDeerId);
    animated = zyn::CreateAnimatedComponent(*deer_, zyn::Skeleton(nullptr, 0));
  }
  // The graph goes first, while the deer and the component a node may be watching still exist. The
  // NodeHarness base is destructed after this body and after the world member, which would be too
  // late, and the cleared pointer leaves it nothing stale.
  ~AnimGoalNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::DestroyAnimatedComponent(*deer_);
  }
  // Carries one goal change all the way to the node: the slot is written, the event system is
  // updated to deliver the change, and a graph frame lets the node send its outputs.
  void SetGoal(uint32_t value) {
    animated->SetAnimGoal(static_cast<int32_t>(kSlot), value);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Frame();
  }

  test::InstanceWorld world;
  zyn::AnimatedComponent* animated = nullptr;

 private:
  zyn::Instance* deer_ = nullptr;
};

TEST_F(AnimGoalNodesTest, TheTestComparesWithTheInputOrTheNamedValue) {
  ASSERT_NE(animated, nullptr);
  animated->SetAnimGoal(static_cast<int32_t>(kSlot), kNamed);
  struct Case {
    uint32_t slot;
    int32_t expected;
    std::vector<uint32_t> outputs;
  };
  // The slot holds 0xBEEF throughout. An expected value of 0 falls back to the named value and
  // matches on output 0; 7 differs and takes output 1; 0xBEEF given directly matches again. Slot
  // 24 yields no output at all.
  for (const Case& c : {Case{kSlot, 0, {0, 2}}, Case{kSlot, 7, {1, 2}}, Case{kSlot, int32_t{kNamed}, {0, 2}},
                        Case{24, 0, {}}}) {
    SCOPED_TRACE(c.expected);
    Rebuild(141, Record().U32(0, c.slot).U32(8, kNamed).I32(12, c.expected).U32(16, kDeerId), 3, 3);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    if (!c.outputs.empty()) {
      // Output 2 carries the slot's current value, not the one compared with: it is 0xBEEF even in
      // the case that expects 7.
      EXPECT_EQ(On(2)[0].words[0], kNamed);
    }
  }
}

TEST_F(AnimGoalNodesTest, TheWatchFiresOnTakingAndOnLeavingOnlyAfterTaking) {
  ASSERT_NE(animated, nullptr);
  // Size(21) takes in byte 20 and leaves it zero, so the watch listens from the start; the last
  // test sets that byte to 1 to make it wait.
  ASSERT_NE(Build(98, Record().U32(0, kSlot).U32(8, kNamed).U32(16, kDeerId).Size(21), 4, 4), nullptr);
  Drain();
  SetGoal(5);
  EXPECT_TRUE(Outputs().empty()) << "a change to another value before the match";
  SetGoal(kNamed);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  SetGoal(6);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  // The move from 6 to 7 is silent because leaving was already reported at 6. Another report needs
  // the value to be taken again first.
  SetGoal(7);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(AnimGoalNodesTest, AStoppedWatchHearsNothingUntilStartedAgain) {
  ASSERT_NE(animated, nullptr);
  ASSERT_NE(Build(98, Record().U32(0, kSlot).U32(8, kNamed).U32(16, kDeerId).Size(21), 4, 4), nullptr);
  Drain();
  // Input 3 stops the watch and input 2 starts it; both are confirmed on the output of the same
  // number.
  Write(3, AGValue::Bool(true));
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{3});
  SetGoal(kNamed);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{3});
  Write(2, AGValue::Signal());
  Drain();
  // The slot already holds kNamed from the stopped period, so it has to move away before it can
  // take the value again. This move sends nothing on output 1, because the restarted watch has not
  // yet seen the value taken.
  SetGoal(5);
  SetGoal(kNamed);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 2, 0}));
}

TEST_F(AnimGoalNodesTest, AWatchThatWaitsForItsStartListensOnlyOnceStarted) {
  ASSERT_NE(animated, nullptr);
  ASSERT_NE(Build(98, Record().U32(0, kSlot).U32(8, kNamed).U32(16, kDeerId).U8(20, 1), 4, 4), nullptr);
  Drain();
  SetGoal(kNamed);
  EXPECT_TRUE(Outputs().empty());
  Write(2, AGValue::Signal());
  Drain();
  // As after a restart, the value was set before the watch listened, so the slot steps to 1 and
  // back to produce a change it can hear.
  SetGoal(1);
  SetGoal(kNamed);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));
}

}  // namespace anim_goal_nodes
}  // namespace nodetest
