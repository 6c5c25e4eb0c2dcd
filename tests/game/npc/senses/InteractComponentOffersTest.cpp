// What objects offer NPCs through their interact components: the record of the class and kind,
// what its use entry adds, its users and room for more, and the pickup's free test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Builds one interact block of three records, hangs it on an object and checks what
// InteractComponentOffers makes of it for an NPC. Find turns a record into an offer by class and
// kind, AcceptsObject and AllowsUsers decide whether an NPC may use it, and users added to the
// component change the offer's state. An offer is a snapshot, so the tests call Find again after
// changing users or enabling. The records live in globals that are refilled for each test.
constexpr int32_t kBenchClass = 3;
constexpr int32_t kOtherClass = 9;
constexpr uint32_t kBenchRecord = 0, kTurretRecord = 1, kCrowdedRecord = 2, kRecords = 3;

// A bench of the class (two users needed, two conditions, left on high alert), a turret for any
// class (its band 200 to 900), and a record with more conditions than an offer carries.
const int32_t gBenchTypes[] = {kBenchClass};
const int32_t gCrowdedTypes[] = {kOtherClass};
// One condition more than an offer can hold, so that the crowded record exceeds the limit by
// exactly one.
zyn::StoredUseCondition gConditions[NpcUseCondition::kMaxPerOffer + 1];
zyn::InteractUseEntry gEntries[kRecords];
zyn::InteractBlock gBlock;

// Clears the globals before filling them, so fields not set here are zero: the turret has no class
// list and no needed users, and the tests rely on both.
void MakeBlock() {
  std::memset(gConditions, 0, sizeof gConditions);
  gConditions[0].name = "npc_rested";
  gConditions[0].kind = zyn::VariableAssignment::kBool;
  // The kind selects which member of the value is read: the bool goes in as a byte, the int as an
  // integer. Both come out of the offer as the expected number, 1 and 4.
  gConditions[0].value.byte = 1;
  gConditions[1].name = "npc_shift";
  gConditions[1].kind = zyn::VariableAssignment::kInt;
  gConditions[1].value.integer = 4;
  std::memset(gEntries, 0, sizeof gEntries);
  zyn::InteractUseEntry& bench = gEntries[kBenchRecord];
  bench.kind = zyn::InteractUseEntry::kUsePlace;
  bench.characterTypes = gBenchTypes;
  bench.characterTypeCount = 1;
  bench.usersNeeded = 2;
  bench.placeFlags = zyn::InteractUseEntry::kLeaveOnHighAlert;
  bench.conditionCount = 2;
  bench.conditions = gConditions;
  zyn::InteractUseEntry& turret = gEntries[kTurretRecord];
  turret.kind = zyn::InteractUseEntry::kTurret;
  turret.minRange = 200.0f;
  turret.maxRange = 900.0f;
  zyn::InteractUseEntry& crowded = gEntries[kCrowdedRecord];
  crowded.kind = zyn::InteractUseEntry::kUsePlace;
  crowded.characterTypes = gCrowdedTypes;
  crowded.characterTypeCount = 1;
  crowded.conditionCount = NpcUseCondition::kMaxPerOffer + 1;
  crowded.conditions = gConditions;
  gBlock = {};
  gBlock.interactionCount = kRecords;
  // The block takes the entries as plain interaction records. Their position in gEntries is the
  // record index that offers report and that AddUser and SetInteractionEnabled take.
  gBlock.interactions = reinterpret_cast<const zyn::InteractionRecord*>(gEntries);
}

class InteractComponentOffersTest : public ::testing::Test {
 protected:
  // The component array has to be constructed before Place creates a component in it. The
  // destructor body resets it while the world and its instances, which are members, still exist.
  InteractComponentOffersTest() {
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    MakeBlock();
  }
  ~InteractComponentOffersTest() override { zyn::InteractComponentArray().Reset(); }
  // No object has an interact component until a test calls this, which lets a test ask for an
  // offer without one first.
  zyn::InteractComponent& Place(zyn::Instance& object) {
    zyn::InteractComponent* component = zyn::CreateInteractComponent(object, &gBlock);
    EXPECT_NE(component, nullptr);
    return *component;
  }

  // The world is declared ahead of the instances because members are initialised in order and the
  // ones below are made from it.
  test::NpcWorld world{"npc battle-class 3\n"};
  InteractComponentOffers offers;
  zyn::Instance& object = world.AddInstance(40, {100, 0, 0, 0});
  zyn::Instance& sitter = world.AddInstance(41, {100, 50, 0, 0});
  NpcComponent* watchman = world.Spawn(42, {0, 0, 0, 0});
  zyn::Instance& npc = *watchman->instance;
};

TEST_F(InteractComponentOffersTest, TheRecordOfTheClassAndKindCarriesWhatItsUseEntrySays) {
  Place(object);
  NpcInteractionOffer bench;
  ASSERT_TRUE(offers.Find(object, kBenchClass, kNpcFollowInteraction, &bench));
  EXPECT_EQ(bench.kind, kNpcFollowInteraction);
  EXPECT_EQ(bench.recordIndex, static_cast<int32_t>(kBenchRecord));
  EXPECT_EQ(bench.counts[0], 2u);
  EXPECT_NE(bench.flags & NpcInteractionOffer::kNotOnHighAlert, 0);
  ASSERT_EQ(bench.conditionCount, 2u);
  EXPECT_STREQ(bench.conditions[0].variable, "npc_rested");
  EXPECT_EQ(bench.conditions[0].expected, 1);
  EXPECT_EQ(bench.conditions[1].expected, 4);
  // The entry sets no far distance, and the offer reports that as the largest float, so no
  // distance lies beyond it.
  EXPECT_EQ(bench.farDistance, std::numeric_limits<float>::max());
  EXPECT_TRUE(bench.free);
  EXPECT_EQ(bench.state, 0);

  NpcInteractionOffer turret;
  // Class 10 is on neither class list, so it gets the turret only because an entry without a list
  // is open to every class.
  ASSERT_TRUE(offers.Find(object, kOtherClass + 1, kNpcTurretInteraction, &turret));
  EXPECT_EQ(turret.minDistance, 200.0f);
  EXPECT_EQ(turret.maxDistance, 900.0f);
  // The entry leaves its needed users at zero, yet the offer asks for one.
  EXPECT_EQ(turret.counts[0], 1u);

  // Kind 0 takes the first the class may use; another class is not offered the bench.
  NpcInteractionOffer first;
  ASSERT_TRUE(offers.Find(object, kBenchClass, 0, &first));
  EXPECT_EQ(first.kind, kNpcFollowInteraction);
  ASSERT_TRUE(offers.Find(object, kOtherClass + 1, 0, &first));
  EXPECT_EQ(first.kind, kNpcTurretInteraction);
  EXPECT_FALSE(offers.Find(object, kOtherClass + 1, kNpcFollowInteraction, &first));

  // The NPC accepts the bench for its class while the record is enabled, never itself.
  EXPECT_TRUE(offers.AcceptsObject(*watchman, object, kNpcFollowInteraction));
  EXPECT_FALSE(offers.AcceptsObject(*watchman, npc, kNpcFollowInteraction));
  // Disabling makes AcceptsObject refuse, while Find still returns a disabled record and marks it
  // as not free.
  zyn::FindInteractComponent(&object)->SetInteractionEnabled(static_cast<int32_t>(kBenchRecord), false);
  EXPECT_FALSE(offers.AcceptsObject(*watchman, object, kNpcFollowInteraction));
}

TEST_F(InteractComponentOffersTest, NothingIsOfferedThatCannotBeUsedAsRecorded) {
  NpcInteractionOffer offer;
  // No interact component (and a family that offers nothing).
  EXPECT_FALSE(offers.Find(object, kBenchClass, 0, &offer));
  zyn::InteractComponent& component = Place(object);
  // More conditions than an offer can test.
  EXPECT_FALSE(offers.Find(object, kOtherClass, kNpcFollowInteraction, &offer));
  // A component closed to NPCs.
  component.npcInteractionEnabled = 0;
  EXPECT_FALSE(offers.Find(object, kBenchClass, kNpcFollowInteraction, &offer));
  EXPECT_FALSE(offers.Find(object, kBenchClass, kNpcFollowInteraction, nullptr));
}

TEST_F(InteractComponentOffersTest, UsersFillTheRecordAndLeaveRoomForTheRest) {
  zyn::InteractComponent& component = Place(object);
  // One of the two needed users is seated. That is enough for the offer to lose its free mark and
  // report the full state, although CountsAsFull(2) is still false.
  ASSERT_TRUE(component.AddUser(static_cast<int32_t>(kBenchRecord), &sitter, kBenchClass));
  NpcInteractionOffer offer;
  ASSERT_TRUE(offers.Find(object, kBenchClass, kNpcFollowInteraction, &offer));
  EXPECT_FALSE(offer.free);
  EXPECT_TRUE(offer.slotTaken);
  EXPECT_EQ(offer.userCount, 1u);
  EXPECT_EQ(offer.state, NpcInteractionOffer::kStateFull);
  EXPECT_FALSE(offer.CountsAsFull(2));
  EXPECT_TRUE(offers.AllowsUsers(object, offer, 1, npc));
  // The seated user already holds a slot, so kUserSlots - 1 more fit exactly and kUserSlots would
  // be one too many.
  EXPECT_TRUE(offers.AllowsUsers(object, offer, zyn::InteractComponent::kUserSlots - 1, npc));
  EXPECT_FALSE(offers.AllowsUsers(object, offer, zyn::InteractComponent::kUserSlots, npc));
  EXPECT_FALSE(offers.IsFreeAndUnowned(object));

  // The second user brings the bench to the two it needs: the state moves on to taken, and
  // CountsAsFull now holds even for 8.
  ASSERT_TRUE(component.AddUser(static_cast<int32_t>(kBenchRecord), &npc, -1));
  ASSERT_TRUE(offers.Find(object, kBenchClass, kNpcFollowInteraction, &offer));
  EXPECT_EQ(offer.state, NpcInteractionOffer::kStateTaken);
  EXPECT_TRUE(offer.CountsAsFull(8));

  // A disabled record is not free, and takes no user.
  component.RemoveUser(static_cast<int32_t>(kBenchRecord), sitter);
  component.RemoveUser(static_cast<int32_t>(kBenchRecord), npc);
  component.SetInteractionEnabled(static_cast<int32_t>(kBenchRecord), false);
  ASSERT_TRUE(offers.Find(object, kBenchClass, kNpcFollowInteraction, &offer));
  EXPECT_FALSE(offer.free);
  EXPECT_FALSE(offers.AllowsUsers(object, offer, 1, npc));
  // This test looks at the object's users and not at the record: with both gone the object is free
  // again, although its bench stays disabled.
  EXPECT_TRUE(offers.IsFreeAndUnowned(object));
}

}  // namespace
