// When an NPC keeps a sighting to itself (a low patrol point, a follow use that holds it, a
// shooting post) and when it engages none from where it stands; and the battle conductor's
// filtered count of its individuals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcTargetPoints.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace {

// Appended to test::kSentryLines when the fixture builds its world. Two numbers are echoed
// elsewhere: the interaction limit of 2 decides the last two follow cases, and 6 is the one class
// id for which ScriptedUse::Find gives an answer. The engage distance of 1000 keeps the enemy, 500
// away, in reach.
constexpr const char* kQuietFighterLines =
    "npc engage-flags 1\n"
    "npc engage-distance 1000\n"
    "npc interaction-count-limit 2\n"
    "npc battle-class 6\n";

// Point 0 is low, point 1 high; cover 0 is a shooting post that holds its holder, cover 1 plain.
constexpr const char* kPostLines =
    "waypoints 2 0 0 0 100 0 0\n"
    "waypoint-levels 1 3\n"
    "cover 0 0 0 1\n"
    "cover-kind 0 -1 0 180 0 1\n"
    "cover-post 1 1\n"
    "cover 200 0 0 1\n"
    "cover-kind 0 -1 0 180 0 1\n";

/// The first used object and the follow interaction it offers, as scripted.
class ScriptedUse final : public NpcObjectInteractions, public NpcInteractionOffers {
 public:
  // Setting `used` is enough to turn this on; the instance passed in is not looked at.
  bool HasInteraction(const zyn::Instance&) override { return used != nullptr; }
  // Fills `out` only when a follow offer is scripted and both class and kind match. On false the
  // caller's record is left as it was.
  bool Find(const zyn::Instance&, int32_t classId, int32_t kind, NpcInteractionOffer* out) override {
    if (!offers || classId != 6 || kind != kNpcFollowInteraction) return false;
    out->state = state;
    out->userCount = users;
    return true;
  }
  // This query and the two below refuse outright, so a quiet NPC can be explained only by the
  // scripted offer.
  bool AllowsUsers(const zyn::Instance&, const NpcInteractionOffer&, uint32_t, const zyn::Instance&) override {
    return false;
  }
  bool AcceptsObject(const NpcComponent&, const zyn::Instance&, int32_t) override { return false; }
  bool IsFreeAndUnowned(const zyn::Instance&) override { return false; }
  zyn::Instance* used = nullptr;
  bool offers = false;
  int32_t state = 0;
  uint32_t users = 0;
};

class NpcQuietSightingsTest : public ::testing::Test {
 protected:
  // The unit is loaded before it is registered, because the registration takes pointers to its AI
  // data and to stream unit 3, the slot just loaded. The id 12 is the one that the waypoint and
  // cover references in the tests name. The closing Update gives the guard its first frame; before
  // that an NPC holds target events back.
  void SetUp() override {
    unit.Load(3);
    zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    guard = world.Spawn(10, {0, 0, 0, 0});
    // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so no test
    // runs with a null guard.
    ASSERT_NE(guard, nullptr);
    enemy = &world.SpawnHostile(20, {500, 0, 0, 0});
    guard->Update(1.0f / 30.0f);
  }
  // The registry points into `unit`, a member of this fixture, so it is emptied here, before the
  // members are destroyed.
  void TearDown() override { zyn::ClearLoadedAiData(); }
  /// Whether a detection of the enemy raises "evNpcNewEnemyDetected".
  bool DetectionAnnounced() {
    // A fresh counter for each call, listening before the sense report is made. Comparing with
    // exactly 1 also fails if one detection raises the event twice. The last argument is false,
    // which makes the report a detection and not a first perception.
    test::MessageCounter detected("evNpcNewEnemyDetected", *guard->instance);
    guard->OnSensed(enemy, SenSys::kSenseSeen, false, false);
    return detected.count == 1;
  }

  test::NpcWorld world{std::string(test::kSentryLines) + kQuietFighterLines};
  ::test::AiUnit unit{12, kPostLines};
  // Declared before the two scoped services that refer to it, so it is destroyed after they have
  // been taken down.
  ScriptedUse use;
  zyn::ScopedService<NpcObjectInteractions> useObjects{NpcObjectInteractionsSlot(), use};
  zyn::ScopedService<NpcInteractionOffers> useOffers{NpcInteractionOffersSlot(), use};
  NpcComponent* guard = nullptr;
  zyn::Instance* enemy = nullptr;
};

// Changes one condition at a time: a low point alone does not silence the guard, and neither does
// following the waypoints at a high one. Both must hold together. The pair {12, 0} is set 0 of
// unit 12, whose point 0 has level 1 and point 1 level 3.
TEST_F(NpcQuietSightingsTest, APatrolAtALowPointKeepsQuietAndEngagesNone) {
  EXPECT_TRUE(DetectionAnnounced()) << "no patrol";
  guard->markers.waypointSet = {12, 0};
  guard->markers.waypointIndex = 0;
  EXPECT_TRUE(guard->IsAtLowLevelPoint());
  EXPECT_TRUE(DetectionAnnounced()) << "a low point, but not following the waypoints";
  guard->followingWaypoints = true;
  EXPECT_FALSE(DetectionAnnounced());
  guard->markers.waypointIndex = 1;
  EXPECT_FALSE(guard->IsAtLowLevelPoint());
  EXPECT_TRUE(DetectionAnnounced()) << "a high point";

  guard->markers.waypointIndex = 0;
  // The reaction window is opened first, so the null below can't be put down to a closed window.
  // The same call at point 1 then returns the enemy.
  guard->sighting.reactionWindowUntil = world.clock.now + 100;
  EXPECT_EQ(guard->GetEngageTarget(enemy, true), nullptr) << "engages none from a low point";
  guard->markers.waypointIndex = 1;
  EXPECT_EQ(guard->GetEngageTarget(enemy, true), enemy);
}

// The quiet depends on the state of the interaction and, in state 3, on its user count against the
// limit of 2: one user still leaves the guard talking, two silence it.
TEST_F(NpcQuietSightingsTest, AFollowUseThatHoldsTheNpcKeepsItQuiet) {
  zyn::Instance& followed = world.AddInstance(40, {0, 0, 0, 0});
  // Both halves are needed: the scripted service says an interaction exists, and the guard's own
  // list of used objects names the instance, with its count raised to 1 to cover the entry.
  use.used = &followed;
  guard->usedObjects.entries[0].object = followed.handle;
  guard->usedObjects.count = 1;
  struct Case {
    bool offers;
    int32_t state;
    uint32_t users;
    bool announced;
  };
  const Case cases[] = {
      {false, 2, 0, true},  // no follow interaction offered
      {true, 1, 5, true},   // not taken
      {true, 2, 0, false},  // taken
      {true, 3, 1, true},   // full state, fewer users than the definition's limit
      {true, 3, 2, false},  // full
  };
  // The cases share one guard and one enemy. That works because a repeated detection is announced
  // again, so a quiet case leaves nothing behind for the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 10 + static_cast<int32_t>(c.users));
    use.offers = c.offers;
    use.state = c.state;
    use.users = c.users;
    EXPECT_EQ(DetectionAnnounced(), c.announced);
  }
}

// Holding the post and standing in it are separate conditions: the reservation alone silences the
// sighting, while engaging is refused only once inCover is set as well.
TEST_F(NpcQuietSightingsTest, AShootingPostKeepsItsHolderQuietAndInCoverFromEngaging) {
  guard->commands.coverReserved = true;
  // Cover 1 carries no cover-post line, so this reservation differs from the next only in the kind
  // of point that is held.
  guard->coverRefs[NpcComponent::kReservedCover] = {12, 1};
  EXPECT_TRUE(DetectionAnnounced()) << "a plain cover point";
  guard->coverRefs[NpcComponent::kReservedCover] = {12, 0};
  EXPECT_FALSE(DetectionAnnounced());

  guard->sighting.reactionWindowUntil = world.clock.now + 100;
  EXPECT_EQ(guard->GetEngageTarget(enemy, true), enemy) << "held, but not in cover";
  guard->inCover = true;
  EXPECT_EQ(guard->GetEngageTarget(enemy, true), nullptr);
}

// Builds its own world, with one NPC for each filter: a is to despawn, b is in another group, c is
// dead. The crate stands for instances that are not NPCs.
TEST(BattleConductorCountTest, FiltersCountNpcsByGroupDespawnDeathAndOtherInstancesByKind) {
  test::NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* a = world.Spawn(10, {0, 0, 0, 0});
  NpcComponent* b = world.Spawn(11, {0, 0, 0, 0});
  NpcComponent* c = world.Spawn(12, {0, 0, 0, 0});
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  b->spawnGroupId = 9;
  c->dead = true;
  a->despawnRequested = true;
  zyn::Instance& crate = world.AddInstance(30, {0, 0, 0, 0});
  zyn::CreateObjectComponent(crate);
  // Only the crate is added by hand, yet the count is 4, so spawning has already entered the three
  // NPCs.
  conductor.AddIndividual(&crate);
  ASSERT_EQ(conductor.GetNumIndividuals(), 4u);

  struct Case {
    int32_t group;
    bool npcsOnly, skipDespawning, despawnableOnly, skipFlagged, skipDead;
    int32_t expected;
  };
  // Group -1 means no group filter. With skipDead and npcsOnly, c drops out and 2 remain; with
  // skipDespawning alone, a drops out, which leaves b, c and the crate. Groups 4 and 9 leave the
  // crate out, while group 0 counts nothing but the crate.
  const Case cases[] = {
      {-1, false, false, false, true, true, 4},  // the stored count whatever the last two say
      {-1, true, false, false, false, false, 3},
      {-1, true, false, false, false, true, 2},
      {-1, false, true, false, false, false, 3},
      {4, false, false, false, false, false, 2},  // the fixture's group 4: a and c
      {0, false, false, false, false, false, 1},  // a group of 0 still counts other instances
      {9, false, false, false, false, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    EXPECT_EQ(conductor.GetNumIndividuals(k.group, k.npcsOnly, k.skipDespawning, k.despawnableOnly, k.skipFlagged,
                                          k.skipDead),
              k.expected);
  }
  // The flag is written straight into the packed data through a byte view, so it applies to the
  // three NPCs at once. It is cleared again below, before the last comparison, which would
  // otherwise run on changed data.
  auto& bytes = reinterpret_cast<uint8_t(&)[sizeof(NpcData)]>(const_cast<NpcData&>(world.data.Data()));
  bytes[NpcData::kCountFlagsOffset] |= NpcData::kLeftOutOfCounts;
  EXPECT_EQ(conductor.GetNumIndividuals(-1, true, false, false, true, false), 0) << "all three are left out";
  // With skipFlagged false the bit has no effect, and the three are counted again.
  EXPECT_EQ(conductor.GetNumIndividuals(-1, true, false, false, false, false), 3);
  bytes[NpcData::kCountFlagsOffset] &= static_cast<uint8_t>(~NpcData::kLeftOutOfCounts);
  zyn::GetObjectComponent(&crate)->stateFlags |= zyn::ObjectComponent::kInitialised;
  // Compares two counts instead of naming a number: if letting other instances in adds nothing,
  // the crate was not counted, however many NPCs are despawnable.
  const int32_t despawnableNpcs = conductor.GetNumIndividuals(-1, true, false, true, false, false);
  EXPECT_EQ(conductor.GetNumIndividuals(-1, false, false, true, false, false), despawnableNpcs)
      << "a settled object is not despawnable";
}

}  // namespace
