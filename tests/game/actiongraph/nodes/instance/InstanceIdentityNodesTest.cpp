// Instance identity and query nodes on small worlds: ids of the owner and of instances,
// section walks, instances in range one per activation, validity, names, proximity and facing
// tests, players not yet present, and network handles offline.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/events/EventSystem.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace {

using zyn::AGValue;

// Each test builds one node by its type number with the harness, feeds its inputs with Write, lets
// the graph run with Drain and checks what was logged: Outputs() gives the output numbers in the
// order they fired, On(n) the values sent on output n. Rebuild swaps in another node and starts an
// empty log, so the checks after it see nothing of the node before.
class InstanceIdentityNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  InstanceIdentityNodesTest() { zyn::InitEventSystem(); }
  zyn::Instance& Place(uint32_t id, float x, float y, float z) {
    zyn::Instance& instance = world.Add(id);
    // Both positions get the same value, so placing an instance does not look like a movement from
    // somewhere else.
    instance.position = instance.previousPosition = {x, y, z, 0.0f};
    return instance;
  }
  // Takes the first word of each value in the order sent and keeps repeats, so a test can check
  // order and duplicates as well as the ids.
  std::vector<uint32_t> Ids(uint32_t output) const {
    std::vector<uint32_t> ids;
    for (const AGValue& value : On(output)) ids.push_back(value.words[0]);
    return ids;
  }
  test::InstanceWorld world;
};

TEST_F(InstanceIdentityNodesTest, TheIdNodeNamesTheOwnerAndDataWordsAreSentAtStart) {
  Place(601, 0, 0, 0);
  // Has to be set before Build: the node sends at start, and an id of 0 in its data stands for the
  // owner, here 601.
  ownerId = 601;
  Build(136, Record().U32(0, 0).U16(4, 0xFFFF), 0, 1);
  EXPECT_EQ(Ids(0), (std::vector<uint32_t>{601}));
  // An id other than 0 is passed on as it stands. 77 was not placed in the world and is still
  // sent, so this form makes no check that the instance is alive.
  Rebuild(136, Record().U32(0, 77).U16(4, 0xFFFF), 0, 1);
  EXPECT_EQ(Ids(0), (std::vector<uint32_t>{77}));
  Rebuild(422, Record().U32(0, 12), 0, 1);
  EXPECT_EQ(Ids(0), (std::vector<uint32_t>{12}));
  // A section of a composite that does not exist yet: nothing until it is introduced.
  Rebuild(136, Record().U32(0, 9999).U16(4, 1), 0, 1);
  EXPECT_TRUE(sent.empty());
}

TEST_F(InstanceIdentityNodesTest, WalksSendOneValuePerActivation) {
  Place(610, 0, 0, 0);
  // The id to walk is at offset 4 of the data. Output 0 carries the ids, and one signal followed
  // by one Drain is enough to receive the whole walk.
  Build(97, Record().U32(4, 610), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Ids(0), (std::vector<uint32_t>{610})) << "not a composite: its own id, once";

  // In range of (0, 0, 0): radius 0 keeps only what stands exactly there.
  Place(611, 0, 0, 0);
  Place(612, 0.5f, 0, 0);
  Place(613, 0, 3, 0);
  // The radius is at offset 16 and the centre stays at the origin. 610 and 611 stand there; 612 is
  // 0.5 away and 613 is 3 away, so both fall outside.
  Rebuild(96, Record().F32(16, 0.0f), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  std::vector<uint32_t> found = Ids(0);
  // Sorted first, so the test does not depend on the order in which the search meets the
  // instances.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<uint32_t>{610, 611}));
  // Radius 1 adds 612 at 0.5 and still leaves out 613 at 3, which makes three values.
  Rebuild(96, Record().F32(16, 1.0f), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(0).size(), 3u);
}

TEST_F(InstanceIdentityNodesTest, TestsOfValidityObjectsAndNames) {
  zyn::Instance& crate = Place(620, 0, 0, 0);
  // The signal on input 1 asks about the id on input 0. The answer comes twice: as an event, on
  // output 1 for a live instance or 2 for none, and then as a boolean on output 0. Each drain
  // gives one answer although two inputs were written, hence 1, 0 for 620 and 2, 0 for 621.
  Build(139, Record().U32(0, 620), 2, 3);
  Write(1, AGValue::Signal());
  Write(0, AGValue::Unsigned(620));
  Drain();
  Write(0, AGValue::Unsigned(621));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0, 2, 0}));
  // A boolean is compared by its low byte, so the test makes no claim about the rest of the word.
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 1u);
  EXPECT_EQ(On(0)[1].words[0] & 0xFF, 0u);

  Rebuild(138, Record().U32(0, 620), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  // Changed without a Rebuild: the second signal goes to output 0 instead of 1, which shows that
  // the node reads the flag when it is activated and keeps no answer from its start.
  crate.flags |= zyn::Instance::kPlayerFlag;
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));

  Rebuild(106, Record().U32(0, 620).U8(4, 1), 1, 1);
  // The two ASSERTs end the test before an empty list is indexed or a null string is read.
  ASSERT_EQ(On(0).size(), 1u) << "answers at start";
  ASSERT_NE(On(0)[0].string, nullptr);
  EXPECT_STREQ(On(0)[0].string->Text(), "") << "no object data: an empty name";
}

TEST_F(InstanceIdentityNodesTest, ProximityPassesDistanceAngleAndLineTests) {
  Place(630, 0, 0, 0);
  Place(631, 0, 0.05f, 0);    // next to it: no angle test
  Place(632, 5, 0, 0);        // a quarter turn off its facing (-y)
  Place(633, 0, -4, 0);       // straight ahead
  struct Case {
    uint32_t other;
    float distance;
    float angle;
    bool near;
  };
  // 632 is 5 away at 90 degrees, so a limit of 45 refuses it and 95 lets it through. 633 is 4 away
  // at angle 0: it passes with a limit of 1 degree, but a distance of 3 refuses it even with 180
  // degrees. 631 lies on the +y side, behind 630, and still passes with an angle limit of 0. 999
  // was not placed and counts as not near.
  const Case cases[] = {
      {631, 1.0f, 0.0f, true},
      {632, 10.0f, 45.0f, false},
      {632, 10.0f, 95.0f, true},
      {633, 10.0f, 1.0f, true},
      {633, 3.0f, 180.0f, false},
      {999, 10.0f, 180.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    Rebuild(100, Record().U32(4, 630).U32(8, c.other).F32(12, c.distance).F32(16, c.angle).U8(20, 1), 6, 4);
    Write(0, AGValue::Signal());
    Drain();
    if (c.near) {
      // Success fires three outputs in a fixed order, failure just output 1.
      EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 3, 2}));
    } else {
      EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
    }
  }

  // Facing test from 630 to 633. The target lies straight along -y, so output 1 carries 1, as the
  // cosine of a zero angle would, and output 0 carries true.
  Rebuild(142, Record().U32(0, 630).U32(4, 633), 3, 2);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_NEAR(On(1)[0].AsFloat(), 1.0f, 1e-5f);
  EXPECT_EQ(On(0)[0].words[0] & 0xFF, 1u);
}

TEST_F(InstanceIdentityNodesTest, PlayerNodesRetryEveryFrameWhileNoPlayerExists) {
  for (int16_t type : {153, 154, 159}) {
    SCOPED_TRACE(type);
    Rebuild(type, Record().Size(4), 0, type == 159 ? 2 : 3);
    EXPECT_TRUE(sent.empty());
    // Silence alone could also mean that the node gave up; the flag shows that it is still on the
    // update list and will look again.
    EXPECT_NE(Node().stateFlags & zyn::ActionGraphNode::kUpdating, 0);
  }
}

// Items and their holders: weapons, projectiles and inventory members, with two players.
class OwnerPlayerNodeTest : public InstanceIdentityNodesTest {
 protected:
  // The base constructor has already run, so the component arrays are set up on top of a working
  // event system and an empty world. The player list is shared between tests and is emptied first.
  OwnerPlayerNodeTest() {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::GetPlayerList().Clear();
  }
  // This body runs before the base class members go, so the world is still there while the
  // component arrays are emptied. The order inside matters as well: node first, then the holder
  // link, then the components.
  ~OwnerPlayerNodeTest() override {
    Rebuild(175, Record().Size(4), 0, 1);  // the node under test goes before its world
    if (member != nullptr) member->holder = {};  // freed without letting go of a holder
    zyn::GetPlayerList().Clear();
    zyn::InventoryMemberComponentArray().RemoveAll();
    zyn::ProjectileComponentArray().RemoveAll();
    zyn::WeaponComponentArray().RemoveAll();
  }
  // Belongs to the component array; null until a test adds one. It is kept in the fixture so that
  // the destructor can clear its holder even when an ASSERT ends the test early.
  zyn::InventoryMemberComponent* member = nullptr;
};

// The owner-player node from a graph owned by an item: a weapon names its holder, a projectile
// its shooter, an inventory item its holder; an item with none of these keeps looking.
TEST_F(OwnerPlayerNodeTest, TheOwnerPlayerIsTheHolderOfTheOwnersWeaponProjectileOrItem) {
  zyn::Instance& hero = Place(670, 0, 0, 0);
  hero.flags |= zyn::Instance::kPlayerFlag;
  // The control kind decides the boolean on output 1: true for the local hero, false for the
  // remote guest.
  zyn::GetPlayerList().CreatePlayer(hero)->controlKind = zyn::Player::kControlLocal;
  zyn::Instance& guest = Place(671, 0, 0, 0);
  guest.flags |= zyn::Instance::kPlayerFlag;
  zyn::GetPlayerList().CreatePlayer(guest)->controlKind = zyn::Player::kControlRemote;

  zyn::Instance& bow = Place(672, 0, 0, 0);
  zyn::WeaponComponentArray().Add(bow.handle.slotIndex, bow.handle.uniqueId)->holder = guest.handle;
  zyn::Instance& arrow = Place(673, 0, 0, 0);
  zyn::ProjectileComponentArray().Add(arrow.handle.slotIndex, arrow.handle.uniqueId)->shooter = hero.handle;
  zyn::Instance& quiver = Place(674, 0, 0, 0);
  member = zyn::InventoryMemberComponentArray().Add(quiver.handle.slotIndex, quiver.handle.uniqueId, &quiver, nullptr);
  ASSERT_NE(member, nullptr);
  member->holder = hero.handle;
  Place(675, 0, 0, 0);  // a stone: none of the components
  // A weapon without a live holder gives none: its other components are not asked.
  zyn::Instance& spear = Place(676, 0, 0, 0);
  zyn::WeaponComponentArray().Add(spear.handle.slotIndex, spear.handle.uniqueId);
  // Its shooter is a valid player, so if the node went on from the weapon to the projectile it
  // would answer 670 instead of nothing.
  zyn::ProjectileComponentArray().Add(spear.handle.slotIndex, spear.handle.uniqueId)->shooter = hero.handle;

  struct Case {
    uint32_t owner;
    uint32_t player;  // 0: none found
    bool here;
  };
  const Case cases[] = {
      {670, 670, true}, {672, 671, false}, {673, 670, true}, {674, 670, true}, {675, 0, false}, {676, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    // Set before Rebuild, because the node looks up its owner at start and a found player is
    // reported without any input being written.
    ownerId = c.owner;
    Rebuild(159, Record().Size(4), 0, 2);
    if (c.player == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_NE(Node().stateFlags & zyn::ActionGraphNode::kUpdating, 0) << "keeps looking";
      continue;
    }
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Ids(0), (std::vector<uint32_t>{c.player}));
    EXPECT_EQ(On(1)[0].words[0] & 0xFF, c.here ? 1u : 0u);
  }
}

TEST_F(InstanceIdentityNodesTest, OfflineNoInstanceHasANetworkHandle) {
  Place(640, 0, 0, 0);
  // An instance that is alive but has no network handle takes output 1, with a handle of 0.
  Build(126, Record().U32(4, 640), 1, 2);
  Write(0, AGValue::Unsigned(640));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(On(1)[0].words[0], 0u);
  // The way back, from handle to instance. Both answers begin with output 3; then handle 0 goes to
  // output 2, while 55, which belongs to no instance, goes to output 1.
  Rebuild(128, Record().Size(8), 1, 4);
  Write(0, AGValue::Unsigned(0));
  Drain();
  Write(0, AGValue::Unsigned(55));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 2, 3, 1}));
}

TEST_F(InstanceIdentityNodesTest, AContainerKeepsEachIdOnceAndIteratesOneValuePerActivation) {
  Place(650, 0, 0, 0);
  Place(651, 0, 0, 0);
  // The data holds a count of 1 at offset 16 and the first id, 650, at offset 20. The inputs used
  // here are 0 to add, 1 to remove, 2 to iterate, 3 to count, 4 to ask for an id and 5 to read by
  // index.
  Build(103, Record().U32(16, 1).U32(20, 650).Size(24), 6, 5);
  Write(5, AGValue::Unsigned(3));
  Drain();
  EXPECT_TRUE(sent.empty()) << "an index beyond the members reads nothing";
  Write(0, AGValue::Unsigned(651));
  Drain();
  Write(0, AGValue::Unsigned(651));
  Drain();
  Write(0, AGValue::Unsigned(652));  // never alive: pruned when read
  Drain();
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Ids(1), (std::vector<uint32_t>{2})) << "650 from the data and 651 once";
  Clear();
  Write(2, AGValue::Signal());
  Drain();
  // One signal sends the two live members in the order they were added, then output 4 to mark the
  // end.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 4}));
  EXPECT_EQ(Ids(0), (std::vector<uint32_t>{650, 651}));
  Clear();
  Write(4, AGValue::Unsigned(651));
  Drain();
  // The removal is handled before the question written after it, so the same id that gave output 2
  // a moment ago now gives 3.
  Write(1, AGValue::Unsigned(651));
  Write(4, AGValue::Unsigned(651));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 3}));
}

TEST_F(InstanceIdentityNodesTest, ACharacterOfNoneOfTheModelsSignalsNothing) {
  Place(660, 0, 0, 0);
  // None of the six outputs stands for "no match": a plain instance without object data leaves
  // them all silent.
  Build(124, Record().U32(0, 660), 2, 6);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace nodetest
