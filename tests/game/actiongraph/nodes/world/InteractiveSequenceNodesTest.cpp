// Interactive sequence node: entering names the object in the player's record, sets goal 8
// and the variables, and links the listed slots at once or once she is hosted; leaving
// unlinks at once or once she has left the hosted state; another object's sequence is left
// alone unless the node may act on any.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/states/AnimGoals.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryLinks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace interactive_sequence_nodes {

using zyn::AGValue;

// Drives node 194 against a hero who has a player record, an animated component and an inventory
// component, with a winch and a crane as possible objects. Each test builds the node from a Toggle
// record, signals input 2 to enter or input 3 to leave, then looks at the player record, anim goal
// 8, the log of link calls and the outputs. Output 0 marks a finished entry and output 1 a
// finished exit. In the deferred case the hero's goal 0 must change and a frame must run before
// the node goes on.
constexpr uint32_t kHeroId = 730;
constexpr uint32_t kWinchId = 731;
constexpr uint32_t kCraneId = 732;
constexpr uint32_t kGoalValue = 0x5151;

// Link slots that log what is tied to them.
class LoggedLinks final : public zyn::InventoryLinks {
 public:
  // The service member is declared last, so the log and the expected handle already exist when
  // this object takes the slot, and they outlive its time there.
  LoggedLinks() : use_(zyn::InventoryLinksSlot(), *this) {}
  void SetLinkedObject(zyn::InventoryComponent&, int32_t slot, zyn::InstanceHandle object) override {
    log.push_back("link " + std::to_string(slot) + (object == expected ? " winch" : " other"));
  }
  void ClearLinkedObject(zyn::InventoryComponent&, int32_t slot, zyn::InstanceHandle object) override {
    log.push_back("unlink " + std::to_string(slot) + (object == expected ? " winch" : " other"));
  }
  std::vector<std::string> log;
  zyn::InstanceHandle expected{0, 0};  ///< the object logged as "winch"

 private:
  zyn::ScopedService<zyn::InventoryLinks> use_;
};

class InteractiveSequenceNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The component arrays are constructed before anything is added to them, and the hero gets the
  // player flag before CreatePlayer sees her. The pointers to hero and winch are kept while
  // further instances are added, so the world must not move the ones it already holds.
  InteractiveSequenceNodesTest() {
    zyn::InitEventSystem();
    zyn::AnimatedComponents().Construct("AnimatedComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::GetPlayerList().Clear();
    hero = &world.Add(kHeroId);
    hero->flags |= zyn::Instance::kPlayerFlag;
    player = zyn::GetPlayerList().CreatePlayer(*hero);
    animated = zyn::CreateAnimatedComponent(*hero, zyn::Skeleton(nullptr, 0));
    zyn::InventoryComponentArray().Add(hero->handle.slotIndex, hero->handle.uniqueId);
    winch = &world.Add(kWinchId);
    links.expected = winch->handle;
    world.Add(kCraneId);
  }
  // The graph goes first, while the player, her components and the link service still exist.
  // Leaving it to the harness base would be too late, because the members of this class are
  // destroyed before the base is.
  ~InteractiveSequenceNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::GetPlayerList().Clear();
    zyn::InventoryComponentArray().RemoveAll();
    zyn::DestroyAnimatedComponent(*hero);
  }
  // The node's record: player, object, the three bytes, goal 8's value and two link slots.
  static Record Toggle(uint32_t object, bool linkWhenHosted, bool unlinkWhenLeft, bool anyObject) {
    // The word at 36 counts the link slots that follow it, so 2 is followed by slot 4 at offset 40
    // and slot 6 at offset 44. Adding a slot means raising the count too.
    return Record()
        .U32(0, kHeroId)
        .U32(4, object)
        .U8(8, linkWhenHosted ? 1 : 0)
        .U8(9, unlinkWhenLeft ? 1 : 0)
        .U8(10, anyObject ? 1 : 0)
        .U32(32, kGoalValue)
        .U32(36, 2)
        .I32(40, 4)
        .I32(44, 6);
  }
  void Fire(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  void Hosted(bool hosted) {
    // Only the move set id in goal 0 tells hosted from not hosted; "Walk" merely stands for some
    // other state. The frame afterwards gives a waiting node the chance to notice the change.
    animated->SetAnimGoal(0, hosted ? zyn::AnimGoalMoveSetId("HostedState") : zyn::AnimGoalMoveSetId("Walk"));
    Frame();
  }

  test::InstanceWorld world;
  zyn::Instance* hero = nullptr;
  zyn::Instance* winch = nullptr;
  zyn::Player* player = nullptr;
  zyn::AnimatedComponent* animated = nullptr;
  LoggedLinks links;
};

TEST_F(InteractiveSequenceNodesTest, EnteringLinksAtOnceAndLeavingUnlinks) {
  ASSERT_NE(animated, nullptr);
  ASSERT_NE(Build(194, Toggle(kWinchId, false, false, false), 4, 2), nullptr);
  Fire(2);
  EXPECT_TRUE(player->inInteractiveSequence);
  EXPECT_EQ(player->interactiveSequenceObject, winch->handle);
  EXPECT_EQ(animated->GetAnimGoal(8), kGoalValue);
  EXPECT_EQ(links.log, (std::vector<std::string>{"link 4 winch", "link 6 winch"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Only the link log is emptied here. The outputs keep adding up, which is why the exit is
  // expected as 0 followed by 1.
  links.log.clear();
  Fire(3);
  EXPECT_FALSE(player->inInteractiveSequence);
  EXPECT_EQ(links.log, (std::vector<std::string>{"unlink 4 winch", "unlink 6 winch"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(InteractiveSequenceNodesTest, LinksOnceHostedAndUnlinksOnceLeft) {
  ASSERT_NE(animated, nullptr);
  ASSERT_NE(Build(194, Toggle(kWinchId, true, true, false), 4, 2), nullptr);
  Fire(2);
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "not hosted yet";
  Hosted(true);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // A second frame in the hosted state would add another 0 if the node went on waiting after it
  // had linked.
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "linked once";
  Fire(3);
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "still hosted";
  Hosted(false);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(InteractiveSequenceNodesTest, AnotherObjectsSequenceIsLeftAloneUnlessAnyObjectMayAct) {
  ASSERT_NE(animated, nullptr);
  // The crane's sequence is written straight into the player record, so the node finds one it did
  // not start. Both entering and leaving must then be refused without an output.
  player->inInteractiveSequence = true;
  player->interactiveSequenceObject = zyn::FindInstanceByIntroID(kCraneId)->handle;
  ASSERT_NE(Build(194, Toggle(kWinchId, false, false, false), 4, 2), nullptr);
  Fire(2);
  Fire(3);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(player->interactiveSequenceObject, zyn::FindInstanceByIntroID(kCraneId)->handle);
  Rebuild(194, Toggle(kWinchId, false, false, true), 4, 2);
  Fire(2);
  EXPECT_EQ(player->interactiveSequenceObject, winch->handle);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

}  // namespace interactive_sequence_nodes
}  // namespace nodetest
