// Taking a throwable from a pile that hands them out: a fresh instance of one of its ids is
// born at the NPC's place and taken into the hand as any carried object, the pile hearing of
// it; an empty list, an object not loaded and a failed birth make nothing and leave the hands
// empty; an NPC whose use of the pile is held takes one throwable per cue.
#include <gtest/gtest.h>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "tests/game/npc/NamedEventCounter.h"
#include "tests/game/npc/conduct/CarryFixture.h"
#include "tests/game/npc/conduct/ConductFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace test {
namespace {

constexpr uint16_t kBottle = 88, kStone = 89, kUnloaded = 90;
constexpr char kCarryTransitionName[] = "ObjTrans_28";
// Loaded data keeps 32-bit references: the lists live in the program's static data.
const uint16_t gBottleOnly[] = {kBottle};
const uint16_t gBottleAndStone[] = {kBottle, kStone};
const uint16_t gUnloadedOnly[] = {kUnloaded};

class CarryFromSourceTest : public ConductTest {
 public:
  CarryFromSourceTest() {
    MakeCrateRecord();
    MakePileRecord(gBottleOnly, 1);
    births.withNpc = false;
    pile = &world.AddInstance(40, {0.0f, -60.0f, 0.0f, 0.0f});
    family.piles.insert(pile);
    events.Watch(kCarryTransitionName, *pile);
  }
  ~CarryFromSourceTest() override {
    action.reset();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");  // the links the pickups made
  }
  /// The object the NPC holds (its hold checked), or null.
  zyn::Instance* Held() { return carry.CarriedObject(*npc); }

  CrateFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  NpcCarryOperations& carry = NpcCarryOperationsInstance();
  WorldSpawnBirths births{world};
  ::test::ResidentObject bottle{::test::ObjectOf(kBottle)};
  ::test::ResidentObject stone{::test::ObjectOf(kStone)};
  NamedEventCounter events;
  zyn::Instance* pile = nullptr;
};

TEST_F(CarryFromSourceTest, AFreshThrowableIsBornAtTheNpcAndTakenIntoItsHand) {
  const uint32_t takenBefore = GetGoapKindCounts().sourceTakes;
  npc->pickupAttachDue = true;
  carry.PickUpObject(*npc, *pile);
  EXPECT_FALSE(npc->pickupAttachDue);
  ASSERT_EQ(births.births.size(), 1u);
  EXPECT_EQ(births.births[0].definition->objectId, kBottle);
  EXPECT_FALSE(births.births[0].replicated) << "offline";
  zyn::Instance* held = Held();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, pile) << "the pile stays where it is";
  const zyn::Vector3 at = births.births[0].position;
  EXPECT_TRUE(at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) << "at the NPC: its kind's hand marker is not in its model";
  EXPECT_EQ(zyn::HierarchyParentOf(held), npc->instance) << "it hangs from the NPC's hand";
  EXPECT_EQ(zyn::HierarchyParentOf(pile), nullptr);
  EXPECT_TRUE(carry.CarryReady(*npc));
  EXPECT_EQ(events.Count(kCarryTransitionName), 1) << "the pile hears the throwable was taken";
  EXPECT_EQ(GetGoapKindCounts().sourceTakes, takenBefore + 1);
}

TEST_F(CarryFromSourceTest, EitherThrowableTheListNamesMayBeDrawn) {
  MakePileRecord(gBottleAndStone, 2);
  bool drawn[2] = {false, false};
  for (int32_t i = 0; i < 64 && !(drawn[0] && drawn[1]); ++i) {
    carry.PickUpObject(*npc, *pile);
    ASSERT_NE(Held(), nullptr);
    drawn[births.births.back().definition->objectId == kStone ? 1 : 0] = true;
    carry.SetCarriedObject(*npc, nullptr);  // its hands free again for the next draw
  }
  EXPECT_TRUE(drawn[0] && drawn[1]);
}

TEST_F(CarryFromSourceTest, NothingIsBornAndTheHandsStayEmptyWhenThePileCannotHandOne) {
  struct Case {
    const char* what;
    const uint16_t* ids;
    uint32_t count;
    bool failing;
    size_t birthsTried;
  };
  const Case cases[] = {
      {"an empty list", gBottleOnly, 0, false, 0},
      {"no list at all", nullptr, 1, false, 0},
      {"an object that is not loaded", gUnloadedOnly, 1, false, 0},
      {"a birth that fails", gBottleOnly, 1, true, 1},
  };
  int32_t transitions = 0;
  const uint32_t takenBefore = GetGoapKindCounts().sourceTakes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePileRecord(c.ids, c.count);
    births.births.clear();
    births.failing = c.failing;
    carry.PickUpObject(*npc, *pile);
    EXPECT_EQ(births.births.size(), c.birthsTried);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(npc->carriesAttached);
    EXPECT_EQ(zyn::GetInstance(npc->carriedObject), nullptr);
    EXPECT_EQ(events.Count(kCarryTransitionName), ++transitions) << "the pile's use still ends";
  }
  EXPECT_EQ(GetGoapKindCounts().sourceTakes, takenBefore) << "nothing counts as taken";
}

TEST_F(CarryFromSourceTest, AnObjectWithoutTheInteractionHandsNothingOut) {
  zyn::Instance& crate = world.AddInstance(41, {0.0f, -80.0f, 0.0f, 0.0f});
  events.Watch(kCarryTransitionName, crate);
  carry.PickUpObject(*npc, crate);
  EXPECT_TRUE(births.births.empty());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(events.Count(kCarryTransitionName), 0);
}

TEST_F(CarryFromSourceTest, AnNpcHoldingThePilesUseTakesOneThrowablePerCue) {
  LeastNpcRangedWorld least;
  ASSERT_TRUE(least.BeginThrowableUse(*npc, *pile));
  ASSERT_EQ(family.notices.size(), 1u);
  EXPECT_EQ(family.notices[0], NpcComponent::kInteractionHeld) << "the pile knows its use is held";
  carry.PickUpObject(*npc, *pile);
  zyn::Instance* first = Held();
  ASSERT_NE(first, nullptr);
  carry.PickUpObject(*npc, *pile);  // a second cue while the hands are full
  EXPECT_EQ(births.births.size(), 1u);
  EXPECT_EQ(Held(), first);
  EXPECT_EQ(events.Count(kCarryTransitionName), 1);
  least.EndThrowableUse(*npc, *pile, true);
  least.EndThrowableUse(*npc, *pile, false);
  ASSERT_EQ(family.notices.size(), 3u);
  EXPECT_EQ(family.notices[1], NpcComponent::kInteractionCompleted) << "a use that threw is complete";
  EXPECT_EQ(family.notices[2], NpcComponent::kInteractionAborted) << "one that did not is aborted";
}

}  // namespace
}  // namespace test
