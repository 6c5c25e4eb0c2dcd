// Projectile nodes: the information in order with the stuck-to instance, or the no-instance
// output when it is stuck to nothing (lengths of 0 when the second vector is near zero); the
// celebration test by either flag, naming the target, or by the instance's celebration byte,
// also through the weapon in an NPC's first hand;
// the forced celebration states; and the notices a shooter hears from its projectiles.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace projectile_nodes {

using zyn::AGValue;

// Runs nodes 475, 473, 474 and 162 against an arrow, its archer and a post. The tests write the
// state straight into the projectile, weapon or game-flag component, rebuild the node with a
// record naming the instance, signal an input and compare the order of the outputs. Output 0 comes
// last in the answers of 475 and 473, and is missing when 473 finds nothing to ask. Node 162 is
// driven by events instead, so its test has to pump the event system before it drains the graph.
constexpr uint32_t kArrowId = 180;
constexpr uint32_t kArcherId = 181;
constexpr uint32_t kPostId = 182;

class ProjectileNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ProjectileNodesTest() {
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::Instance& arrow = world.Add(kArrowId);
    archer = &world.Add(kArcherId);
    post = &world.Add(kPostId);
    // The component is keyed by the arrow's slot and unique id, which is how a node given only
    // kArrowId can get from the instance to this projectile.
    projectile = zyn::ProjectileComponentArray().Add(arrow.handle.slotIndex, arrow.handle.uniqueId);
  }
  // The component array is reached through a global accessor and outlives the fixture, so it is
  // emptied here, while world still holds the instances its entries belong to.
  ~ProjectileNodesTest() override { zyn::ProjectileComponentArray().RemoveAll(); }

  test::InstanceWorld world;
  zyn::Instance* archer = nullptr;
  zyn::Instance* post = nullptr;
  zyn::ProjectileComponent* projectile = nullptr;
};

TEST_F(ProjectileNodesTest, TheInfoComesInOrderWithWhatItIsStuckTo) {
  ASSERT_NE(projectile, nullptr);
  projectile->shooter = archer->handle;
  projectile->kind = 3;
  // The lengths are chosen to be exact and different: (0, 3, 4) gives 5 on output 8 and (0, 0, 2)
  // gives 2 on output 5, so swapped vectors would show.
  projectile->launchB = {0.0f, 3.0f, 4.0f, 0.0f};
  projectile->launchVelocity = {0.0f, 0.0f, 2.0f, 0.0f};
  projectile->pinnedTo = post->handle;
  ASSERT_NE(Build(475, Record().U32(0, kArrowId), 2, 11), nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // The order is the node's own and not numeric: 5 goes out before 3 and 4. Output 9 carries the
  // instance it is stuck to; output 10 takes its place when there is none.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 5, 3, 4, 6, 7, 8, 9, 0}));
  EXPECT_EQ(On(1)[0].words[0], kArcherId);
  EXPECT_FLOAT_EQ(On(5)[0].AsFloat(), 2.0f);
  EXPECT_FLOAT_EQ(On(8)[0].AsFloat(), 5.0f);
  EXPECT_EQ(On(9)[0].words[0], kPostId);

  // Only launchB is cleared. launchVelocity still has length 2, yet output 5 sends 0, because a
  // near-zero launchB zeroes both lengths.
  projectile->launchB = {};
  projectile->pinnedTo = {0, 0};
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 5, 3, 4, 6, 7, 8, 10, 0}));
  EXPECT_FLOAT_EQ(On(5)[0].AsFloat(), 0.0f);
}

TEST_F(ProjectileNodesTest, ACelebratingProjectileNamesItsTarget) {
  ASSERT_NE(projectile, nullptr);
  struct Case {
    uint32_t flags;
    std::vector<uint32_t> outputs;
  };
  // Either bit alone is enough for outputs 1 and 3. The last case keeps hitTarget set, so the
  // missing output 3 comes from the flags and not from a lack of target.
  for (const Case& c : {Case{zyn::ProjectileComponent::kCelebrated, {1, 3, 0}}, Case{0x20000, {1, 3, 0}}, Case{0, {2, 0}}}) {
    SCOPED_TRACE(c.flags);
    projectile->flags = c.flags;
    projectile->hitTarget = post->handle;
    Rebuild(473, Record().U32(0, 0).U32(4, kArrowId), 2, 4);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
  }
  // A weapon source on an instance without a weapon, and the instance flag of an instance
  // without a game-flag record, answer nothing.
  for (uint32_t source : {1u, 2u}) {
    // The arrow's projectile still has its target, but these sources do not look at it: even
    // output 0 stays silent.
    Rebuild(473, Record().U32(0, source).U32(4, kArrowId), 2, source == 1 ? 3 : 4);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_TRUE(Outputs().empty());
  }
}

/// The archer is an NPC holding a bow in its first hand.
class ArcherHands final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const zyn::Instance& npc) override { return npc.uniqueId == kArcherId; }
  // The slot indexes hands directly, so it must be from 0 to kNpcHandSlots - 1. A null entry is an
  // empty hand.
  zyn::Instance* GetItemInstance(const zyn::Instance&, int32_t slot) override { return hands[slot]; }
  void SelectWeapon(zyn::Instance&, uint32_t, bool) override {}
  uint32_t LastSelectedWeapon(const zyn::Instance&) override { return 0; }
  zyn::Instance* hands[zyn::kNpcHandSlots] = {};
};

// The answer is found through a chain: the archer's hand 0 gives the bow, the bow's
// loadedProjectile gives the arrow, and the arrow's flags and hitTarget give outputs 1 and 3.
TEST_F(ProjectileNodesTest, AnNpcsCelebrationIsTheOneReadyInTheWeaponOfItsFirstHand) {
  constexpr uint32_t kBowId = 183;
  ArcherHands npcs;
  zyn::ScopedService<zyn::NpcItemSlots> useNpcs(zyn::NpcItemSlotsSlot(), npcs);
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  // Static because the weapon component is given a pointer to it, which must stay valid for as
  // long as the component exists.
  static const zyn::WeaponData plainBow{};
  zyn::Instance& bow = world.Add(kBowId);
  zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(bow.handle.slotIndex, bow.handle.uniqueId, &plainBow);
  ASSERT_NE(weapon, nullptr);
  weapon->loadedProjectile = zyn::FindInstanceByIntroID(kArrowId)->handle;
  projectile->flags = zyn::ProjectileComponent::kCelebrated;
  projectile->hitTarget = post->handle;
  struct Case {
    const char* what;
    zyn::Instance* firstHand;
    zyn::Instance* secondHand;
    std::vector<uint32_t> outputs;
  };
  for (const Case& c : {Case{"the bow in its first hand", &bow, nullptr, {1, 3, 0}},
                        Case{"the bow in its second hand", nullptr, &bow, {}}}) {
    SCOPED_TRACE(c.what);
    npcs.hands[0] = c.firstHand;
    // In the second case the bow is still loaded with a celebrated arrow, so the silence shows
    // that hand 1 is not consulted.
    npcs.hands[1] = c.secondHand;
    Rebuild(473, Record().U32(0, 3).U32(4, kArcherId), 2, 4);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
  }
  // The fixture's destructor empties only the projectile array, so the weapon is removed here,
  // before world and the bow go.
  zyn::RemoveWeaponComponent(bow.handle.slotIndex, bow.handle.uniqueId);
}

TEST_F(ProjectileNodesTest, TheInstanceCelebrationByteAnswersSourceOne) {
  zyn::CreateGameFlagComponent(*post);
  for (uint8_t celebrating : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(celebrating);
    post->gameFlags->celebrating = celebrating;
    Rebuild(473, Record().U32(0, 1).U32(4, kPostId), 2, 3);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), celebrating != 0 ? (std::vector<uint32_t>{1, 0}) : (std::vector<uint32_t>{2, 0}));
    // Output 0 fires for both answers and carries the answer as its value, while outputs 1 and 2
    // tell them apart by which one fires.
    EXPECT_EQ(On(0)[0].words[0] != 0, celebrating != 0);
  }
  zyn::DestroyGameFlagComponent(*post);
}

// Shares one game-flag record across three builds, so each check also sees what the earlier kinds
// left behind: kind 1 puts stateA at 2, kind 4 must leave it there, and kind 9 writes stateB
// instead.
TEST_F(ProjectileNodesTest, TheForcingNodeSetsTheKindsStateButNeverKindFour) {
  zyn::CreateGameFlagComponent(*post);
  zyn::GameFlagComponent& flags = *post->gameFlags;
  Rebuild(474, Record().U32(0, 1).U32(8, kPostId).U8(12, 1), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(flags.stateA, 2);
  EXPECT_EQ(flags.switchBits & zyn::GameFlagComponent::kSwitchA, zyn::GameFlagComponent::kSwitchA);
  Rebuild(474, Record().U32(0, 4).U32(8, kPostId).U8(12, 1), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  // Kind 4 still reports done, so output 0 does not prove that a state was changed.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(flags.stateA, 2) << "kind 4 is not forced";
  Rebuild(474, Record().U32(0, 9).U32(8, kPostId).U8(12, 0), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(flags.stateB, 5);
  zyn::DestroyGameFlagComponent(*post);
}

// The shooter hears its projectiles' notices: the flag bits and the three instances, until
// input 2 is written false; input 1 listens again.
TEST_F(ProjectileNodesTest, TheOwnerHearsNoticesUntilPaused) {
  zyn::InitEventSystem();
  zyn::Instance* arrow = zyn::FindInstanceByIntroID(kArrowId);
  ASSERT_NE(arrow, nullptr);
  // The notice is addressed to the archer, the instance the node's record names. UpdateEventSystem
  // runs before Drain so that the node has received the notice by the time the graph is drained.
  const auto notify = [&](uint32_t flags) {
    const zyn::ProjectileOwnerNotice notice = {arrow->handle, archer->handle, post->handle, 3, flags};
    zyn::GetEventManager()->SendByName("ProjectileNotifyOwner", archer, sizeof notice, &notice, 0);
    zyn::UpdateEventSystem(0.0f, 0.0f);
    Drain();
  };
  ASSERT_NE(Build(162, Record().U32(0, kArcherId).Size(6), 3, 7), nullptr);
  notify(zyn::ProjectileOwnerNotice::kForced);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  // For kForced, output 2 is false and output 3 is true, and the three ids follow in the order of
  // the notice's handles: arrow, archer, post.
  EXPECT_EQ(On(2)[0].words[0], 0u);
  EXPECT_NE(On(3)[0].words[0], 0u);
  EXPECT_EQ(On(4)[0].words[0], kArrowId);
  EXPECT_EQ(On(5)[0].words[0], kArcherId);
  EXPECT_EQ(On(6)[0].words[0], kPostId);
  Clear();
  notify(0x2);
  // Bit 0x2 sends output 0 in place of output 1; the other five outputs fire either way.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 3, 4, 5, 6}));

  Write(2, AGValue::Bool(false));
  Drain();
  // Drops anything the pause itself sent, so the empty check below concerns the notice alone.
  Clear();
  notify(0);
  EXPECT_TRUE(Outputs().empty()) << "paused";
  Write(1, AGValue::Signal());
  Drain();
  // The notice sent during the pause is not kept: after listening resumes, one batch arrives, for
  // this notice.
  notify(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace projectile_nodes
}  // namespace nodetest
