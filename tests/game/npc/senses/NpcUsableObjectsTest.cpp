// The objects an NPC may use and notices: the search over its sense memory for an interaction
// it can take now, and the sense filter's rules for what objects offer it.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Replaces the service that answers what objects offer with a table the tests fill, then asks an
// NPC which object it would use or notice. Remembered places an object, records its offer for the
// NPC's class and puts the object in the NPC's memory, which FindUsableObject searches. The tests
// then edit the stored record in place and ask again, so each answer differs from the one before
// by a known change. The last test calls the sense filter instead, on objects that are not in
// memory.
constexpr int32_t kUserClass = 40;
constexpr const char* kUserLines =
    "npc alliance 2\n"
    "npc battle-class 40\n"
    "npc sense-duration 5\n";

// Records by (object, class, kind); an object's room for users and the other answers by id.
class OfferedRecords final : public NpcInteractionOffers {
 public:
  // A kind of 0 matches any kind. The first match in key order is copied to `out`, and on a miss
  // `out` is left untouched.
  bool Find(const zyn::Instance& object, int32_t classId, int32_t kind, NpcInteractionOffer* out) override {
    for (const auto& [key, offer] : records) {
      const auto& [id, recordClass] = key;
      if (id == object.uniqueId && recordClass == classId && (kind == 0 || offer.kind == kind)) {
        *out = offer;
        return true;
      }
    }
    return false;
  }
  bool AllowsUsers(const zyn::Instance& object, const NpcInteractionOffer&, uint32_t users, const zyn::Instance&) override {
    const auto found = room.find(object.uniqueId);
    // An object without an entry in `room` has room for one user, so tests that do not care about
    // room need not set it.
    return users <= (found != room.end() ? found->second : 1u);
  }
  bool AcceptsObject(const NpcComponent&, const zyn::Instance& object, int32_t) override {
    return object.uniqueId != refused;
  }
  bool IsFreeAndUnowned(const zyn::Instance& object) override { return object.uniqueId != owned; }

  // A multimap, so one object can hold several offers for the same class.
  std::multimap<std::pair<uint32_t, int32_t>, NpcInteractionOffer> records;
  std::map<uint32_t, uint32_t> room;
  // An id of 0 refuses nothing and, for `owned`, marks nothing as owned, because the tests number
  // their objects from 20 up.
  uint32_t refused = 0;
  uint32_t owned = 0;
};

NpcInteractionOffer Offer(int32_t kind, float nearDistance, float farDistance, float margin) {
  NpcInteractionOffer offer;
  offer.kind = kind;
  offer.free = true;
  offer.nearDistance = nearDistance;
  offer.farDistance = farDistance;
  offer.margin = margin;
  return offer;
}

class NpcUsableObjectsTest : public ::testing::Test {
 protected:
  // An object at (x, 0) the NPC remembers, offering `offer` to its class.
  zyn::Instance& Remembered(uint32_t id, float x, const NpcInteractionOffer& offer) {
    zyn::Instance& object = world.AddInstance(id, {x, 0, 0, 0});
    // The key must carry the same class as the battle-class line of the definition, or the NPC's
    // lookup would not find the offer. The offer is copied in, so later changes to the caller's
    // variable have no effect.
    records.records.insert({{id, kUserClass}, offer});
    npc->RememberInstance(&object, 10.0f);
    return object;
  }

  test::NpcWorld world{kUserLines};
  OfferedRecords records;
  // The order of these members matters: the service needs `records` to exist when it is installed
  // and to outlive it, and members are destroyed in reverse order.
  zyn::ScopedService<NpcInteractionOffers> useRecords{NpcInteractionOffersSlot(), records};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
};

TEST_F(NpcUsableObjectsTest, TheNearestObjectWithinItsUseDistancesWins) {
  ASSERT_NE(npc, nullptr);
  const int32_t kBench = 7;
  Remembered(20, 900, Offer(kBench, 100, 1000, 50));
  zyn::Instance& near = Remembered(21, 300, Offer(kBench, 100, 1000, 50));
  // Nearer than the expected object at 300, so it would win if the kind were not compared.
  Remembered(22, 200, Offer(kBench + 1, 100, 1000, 50));  // another kind
  EXPECT_EQ(npc->FindUsableObject(kBench, 0, nullptr), &near);
  EXPECT_EQ(npc->FindUsableObject(kBench + 2, 0, nullptr), nullptr) << "nothing offers that kind";
}

TEST_F(NpcUsableObjectsTest, AnObjectBeyondItsFarDistanceIsTakenWithinTheMargin) {
  ASSERT_NE(npc, nullptr);
  struct Case {
    float x, far, margin;
    bool taken;
  };
  // At 650 with a far distance of 600 the object is 50 beyond. A margin of 100 or exactly 50 takes
  // it, so the limit is inclusive, and 40 does not.
  const Case cases[] = {
      {500, 600, 0, true},    // inside
      {650, 600, 100, true},  // beyond, within the margin
      {650, 600, 50, true},   // exactly at the margin
      {650, 600, 40, false},  // beyond the margin
  };
  uint32_t id = 30;
  for (const Case& c : cases) {
    // Objects of earlier cases must leave the memory, or one of them could be chosen in place of
    // this case's object. The new id for each case keeps their old records from matching it.
    npc->senses.ForgetAll();
    zyn::Instance& object = Remembered(id++, c.x, Offer(7, 100, c.far, c.margin));
    EXPECT_EQ(npc->FindUsableObject(7, 0, nullptr) == &object, c.taken) << c.x << " far " << c.far << " margin " << c.margin;
  }
}

TEST_F(NpcUsableObjectsTest, RoomSlotsConditionsAndVariableDecide) {
  ASSERT_NE(npc, nullptr);
  NpcInteractionOffer post = Offer(kNpcFollowInteraction, 100, 1000, 0);
  // The number of users the offer asks room for: 3 is refused while the object has room for 2 and
  // accepted once it has room for 3.
  post.counts[0] = 3;
  zyn::Instance& object = Remembered(40, 300, post);
  records.room[40] = 2;
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), nullptr) << "room for 2 of the 3 it asks";
  records.room[40] = 3;
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), &object);
  records.refused = 40;
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), nullptr) << "its own acceptance refuses";
  records.refused = 0;

  // A taken slot counts only on the NPC's attack target.
  records.records.begin()->second.slotTaken = true;
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), nullptr);
  npc->SetAttackTarget(&object);
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), &object);
  // Freed again so that the slot rule cannot decide the checks on conditions that follow.
  records.records.begin()->second.slotTaken = false;

  // Conditions on the wanted value hold for the NPC's own variables.
  records.records.begin()->second.conditions[0] = {"npc_has_key", 1};
  // The condition takes part only through this count. It is tested when the wanted value is 1 and
  // skipped when it is 0, which is why the same object is refused and then found before the
  // variable is set.
  records.records.begin()->second.conditionCount = 1;
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 1, nullptr), nullptr) << "the NPC has no key";
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 0, nullptr), &object) << "not what is wanted";
  zyn::VariableRef(npc->instance->handle, "npc_has_key").SetInt(1);
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 1, nullptr), &object);

  // Once the offer names a variable, the caller must pass the same name. The call with nullptr
  // succeeded just before, so the name alone makes the difference.
  records.records.begin()->second.variable = "guard_post";
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 1, nullptr), nullptr) << "it names a variable";
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 1, "other_post"), nullptr);
  EXPECT_EQ(npc->FindUsableObject(kNpcFollowInteraction, 1, "guard_post"), &object);
}

TEST_F(NpcUsableObjectsTest, ATurretNeedsAHostileTargetInItsBandAndAPickupAFreeObject) {
  ASSERT_NE(npc, nullptr);
  NpcInteractionOffer turret = Offer(kNpcTurretInteraction, 100, 1000, 0);
  // This band limits the distance from the gun to the target, apart from the distances at which
  // the NPC may use the gun. With the gun at 300 and the enemy at 1300 it is 1000, inside 500 to
  // 2000.
  turret.minDistance = 500;
  turret.maxDistance = 2000;
  zyn::Instance& gun = Remembered(50, 300, turret);
  EXPECT_EQ(npc->FindUsableObject(kNpcTurretInteraction, 0, nullptr), nullptr) << "no target";
  NpcComponent* enemy = world.Spawn(51, {1300, 0, 0, 0});
  ASSERT_NE(enemy, nullptr);
  npc->SetTarget(enemy->instance);
  EXPECT_EQ(npc->FindUsableObject(kNpcTurretInteraction, 0, nullptr), nullptr) << "a friend of its alliance";
  // The enemy was spawned from the same definition and so began in alliance 2, as a friend.
  enemy->alliance = 5;
  EXPECT_EQ(npc->FindUsableObject(kNpcTurretInteraction, 0, nullptr), &gun);
  // The enemy is now 600 from the NPC, which would be inside the band, but 300 from the gun, which
  // is not. The refusal shows that the gun is the point measured from.
  enemy->instance->position.x = 600;  // 300 from the gun
  EXPECT_EQ(npc->FindUsableObject(kNpcTurretInteraction, 0, nullptr), nullptr) << "inside the band's minimum";

  zyn::Instance& crate = Remembered(52, 200, Offer(kNpcPickupInteraction, 100, 1000, 0));
  EXPECT_EQ(npc->FindUsableObject(kNpcPickupInteraction, 0, nullptr), &crate);
  // The crate's offer is unchanged and still free; a pickup is also refused when the service says
  // the object itself is owned.
  records.owned = 52;
  EXPECT_EQ(npc->FindUsableObject(kNpcPickupInteraction, 0, nullptr), nullptr);
}

TEST_F(NpcUsableObjectsTest, TheSenseFilterNoticesFreeOffersButNoFriendlyAttackableObject) {
  ASSERT_NE(npc, nullptr);
  // The filter is asked about an NPC that is revealed, since one that is not takes no notice of
  // anything and would make the true results below fail.
  npc->revealed = true;
  zyn::Instance& bench = world.AddInstance(60, {300, 0, 0, 0});
  EXPECT_FALSE(SenSys::NpcSenseFilter(npc, &bench, npc->instance)) << "offers nothing";
  // Both use distances are 0 while the bench stands at 300, so a true result shows that noticing
  // does not depend on them.
  NpcInteractionOffer seat = Offer(7, 0, 0, 0);
  records.records.insert({{60, kUserClass}, seat});
  EXPECT_TRUE(SenSys::NpcSenseFilter(npc, &bench, npc->instance));
  // Object 60 has the single record at this point, so begin() is the bench's. The later change to
  // the barrel looks its record up by key because there are two by then.
  records.records.begin()->second.free = false;
  EXPECT_FALSE(SenSys::NpcSenseFilter(npc, &bench, npc->instance)) << "taken by a user";

  zyn::Instance& barrel = world.AddInstance(61, {300, 0, 0, 0});
  NpcInteractionOffer attack = Offer(kNpcAttackInteraction, 0, 0, 0);
  attack.alliance = 2;
  records.records.insert({{61, kUserClass}, attack});
  EXPECT_FALSE(SenSys::NpcSenseFilter(npc, &barrel, npc->instance)) << "an attackable object of its own alliance";
  records.records.find({61, kUserClass})->second.alliance = 5;
  EXPECT_TRUE(SenSys::NpcSenseFilter(npc, &barrel, npc->instance));

  // What an object offers the squad classes counts only for a squad member.
  zyn::Instance& post = world.AddInstance(62, {300, 0, 0, 0});
  // Filed under a squad class and not under the NPC's own, so the ordinary lookup finds nothing.
  // Index 1 makes sure the search goes past the first squad class.
  records.records.insert({{62, kNpcSquadInteractions[1]}, seat});
  EXPECT_FALSE(SenSys::NpcSenseFilter(npc, &post, npc->instance)) << "not in a squad";
  // Holding the handle of an existing instance is enough to count as a squad member here; that
  // instance is a plain one without a squad of its own.
  npc->squadHandle = world.AddInstance(63, {0, 0, 0, 0}).handle;
  EXPECT_TRUE(SenSys::NpcSenseFilter(npc, &post, npc->instance)) << "the second squad class";
}

}  // namespace
