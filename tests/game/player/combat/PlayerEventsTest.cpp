/*
 * Checks what the player's event handler does with each record, above all with the contact that
 * makes a melee hit. A test fills a record with an event id and a data word, passes it to the
 * handler, and then looks at the player's state, the messages it queued, or what a struck instance
 * received. For a melee hit the data word is the address of a contact payload, and the handler
 * combines it with the attack that is current on the combat object. Recorded messages and the
 * sphere record are globals, so they have to be reset between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/combat/PlayerEvents.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "tests/game/player/melee/FakeMeleeNpcs.h"
#include "tests/game/player/combat/CombatRig.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace player_events_test {

using test_combat::CombatRig;
using zyn::DeferredPlayerMessage;
using zyn::MakeEventId;

// A sphere primitive's record in static storage (its address fits the 32-bit data word), the
// surface type at byte 2.
alignas(16) uint8_t g_sphere[zyn::kSphereRecordSize];

// Counts the messages an instance receives, by id.
std::vector<uint32_t> g_received;
// Keeps ids only. The message handler is a plain function, so the list it fills is a global.
void RecordMessage(zyn::Instance*, uint32_t id, const void*) { g_received.push_back(id); }

class PlayerEventsTest : public testing::Test {
 protected:
  // googletest builds a new fixture for each test, so clearing here gives every test an empty
  // list.
  PlayerEventsTest() { g_received.clear(); }
  // Null means the event was consumed; otherwise the handler returns the record it was given. The
  // one record is overwritten by each call, so check its fields before handling the next event.
  DeferredPlayerMessage* Handle(const char* name, uintptr_t data) {
    record = {MakeEventId(name), data};
    return zyn::HandlePlayerEvent(*rig.player, &record);
  }
  zyn::PlayerEventState& State() { return rig.player->eventState; }

  CombatRig rig;
  DeferredPlayerMessage record{};
};

// An event the handler does not know must come back with id and data unchanged, so that the caller
// can pass it on.
TEST_F(PlayerEventsTest, UnknownRecordsComeBackAndKnownOnesAreConsumed) {
  EXPECT_EQ(Handle("evSomethingElse", 3), &record);
  EXPECT_EQ(record.id, MakeEventId("evSomethingElse"));
  EXPECT_EQ(record.data, 3u);
  for (const char* name : {"evTakeDamage", "evMonsterNotice", "evPhysicsCollideLinkedMove", "evActionAllowVO"})
    EXPECT_EQ(Handle(name, 0), nullptr) << name;
  record = {0x020000E1u, 0};
  EXPECT_EQ(zyn::HandlePlayerEvent(*rig.player, &record), nullptr);
}

TEST_F(PlayerEventsTest, SmallFlagsFollowTheirEvents) {
  Handle("evActionBlockVO", 0);
  EXPECT_EQ(State().voiceBlocked, 1);
  Handle("evActionAllowVO", 0);
  EXPECT_EQ(State().voiceBlocked, 0);
  Handle("evActionResetIK", 0);
  // The reset event turns the hold on and the set event turns it off.
  EXPECT_EQ(rig.player->ikHold, 1);
  Handle("evActionSetIK", 0);
  EXPECT_EQ(rig.player->ikHold, 0);
  rig.hero->rotation.z = 1.25f;
  float jump = 0.0f;
  // The data word is the address of a float, into which the handler writes her heading.
  Handle("evActionSetJumpDirection", reinterpret_cast<uintptr_t>(&jump));
  EXPECT_EQ(jump, 1.25f);
  EXPECT_EQ(Handle("evActionSetJumpDirection", 0), nullptr);  // no float to write: nothing
  rig.hero->position = {5.0f, 6.0f, 7.0f, 0.0f};
  Handle("evActionSetAttachTarget", 0);
  EXPECT_EQ(rig.player->attachPoint.y, 6.0f);
  EXPECT_EQ(State().attachHeading, 1.25f);
  // Earlier events may have queued messages; after this the count of 1 belongs to the next event
  // alone.
  rig.player->deferredMessages.Clear();
  Handle("evActionInstantDie", 0);
  ASSERT_EQ(rig.player->deferredMessages.Count(), 1u);
  EXPECT_EQ(rig.player->deferredMessages[0].id, MakeEventId("evAnimationDone"));
  // The data word is unsigned, so it is cast back to a signed type before the comparison with -2.
  EXPECT_EQ(static_cast<intptr_t>(rig.player->deferredMessages[0].data), -2);
}

// A record with an attacker queues the same event with data 0. A record with data 0 queues
// nothing, so the queued copy cannot queue itself again.
TEST_F(PlayerEventsTest, AHeavyHitTurnsHerTowardTheAttackerAndTellsHerStates) {
  zyn::Instance& right = rig.world.Add(31);
  right.position = {100.0f, 0.0f, 0.0f, 0.0f};
  zyn::Instance& left = rig.world.Add(32);
  left.position = {-100.0f, 0.0f, 0.0f, 0.0f};
  rig.hero->position = {};
  rig.hero->rotation.z = 0.0f;  // facing -y: +x is a positive turn
  // Returns whether the turn is a positive one: true for the instance at +x, false for the one at
  // -x.
  EXPECT_TRUE(rig.player->SetTurnAngleTo(&right));
  EXPECT_FALSE(rig.player->SetTurnAngleTo(&left));
  rig.player->deferredMessages.Clear();
  Handle("evPlayerDamageTypeHeavy", 0);  // her own event ends here
  EXPECT_EQ(rig.player->deferredMessages.Count(), 0u);
  EXPECT_EQ(Handle("evPlayerDamageTypeHeavy", reinterpret_cast<uintptr_t>(&right)), nullptr);
  ASSERT_EQ(rig.player->deferredMessages.Count(), 1u);
  EXPECT_EQ(rig.player->deferredMessages[0].id, MakeEventId("evPlayerDamageTypeHeavy"));
  EXPECT_EQ(rig.player->deferredMessages[0].data, 0u);
}

// The chaining event stores its data in the counter, and the done event uses that counter as an
// index into the factors. The index is limited to the table: a counter of 7 with three entries
// reads entry 2, which is 2.0.
TEST_F(PlayerEventsTest, TheFlairChainPicksItsFactorWithinTheTable) {
  const float factors[] = {1.0f, 1.5f, 2.0f};
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kFlairCount, 3);
  // Factors are 4-byte floats stored one after another in the record.
  for (uint32_t i = 0; i < 3; ++i) rig.record.Set(zyn::PlayerRecordField::kFlairFactors + 4 * i, factors[i]);
  // Starting from -4 shows that the data replaces the counter: adding 2 would give -2, not 2.
  State().flairCounter = -4;
  State().flairByte = 1;
  Handle("evActionFlairChaining", 2);
  EXPECT_EQ(State().flairCounter, 2);
  EXPECT_EQ(State().flairByte, 0);
  Handle("evActionFlairChaining", 7);  // a long chain takes the last entry
  Handle("evActionFlairChainDone", 0);
  EXPECT_EQ(State().flairFactor, 2.0f);
  EXPECT_EQ(State().flairCounter, 0);
  State().flairCounter = -1;
  Handle("evActionFlairChainDone", 0);
  EXPECT_EQ(State().flairFactor, 1.0f);
  EXPECT_EQ(State().flairCounter, -1);  // only a counter of 1 or more is reset
}

// With no entries to choose from, the factor keeps its value, while the counter is still reset
// from 3 to 0.
TEST_F(PlayerEventsTest, AnEmptyFlairTableLeavesTheFactor) {
  State().flairFactor = 1.75f;
  State().flairCounter = 3;
  Handle("evActionFlairChainDone", 0);
  EXPECT_EQ(State().flairFactor, 1.75f);
  EXPECT_EQ(State().flairCounter, 0);
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kFlairCount, -5);  // a broken count is none
  Handle("evActionFlairChainDone", 0);
  EXPECT_EQ(State().flairFactor, 1.75f);
}

// Sets up a hit that counts: a victim that records its messages, a current attack, and a contact
// between them. Each test then changes one condition and calls Hit.
class MeleeHitTest : public PlayerEventsTest {
 protected:
  MeleeHitTest() {
    victim = &rig.world.Add(30, &RecordMessage);
    victim->position = {100.0f, 0.0f, 0.0f, 0.0f};
    // A reused instance slot may keep an earlier test's values.
    zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").SetInt(0);
    attack.damage = 10.0f;
    attack.hitEvent = MakeEventId("evVictimHit");
    attack.attackerEvent = MakeEventId("evAttackerHit");
    // Lets the same victim be hit repeatedly, so in tests that call Hit twice the rehit rule is
    // not what stops the second hit.
    attack.rehitMode = zyn::AttackerCooldownList::kModeAccept;
    // The combat object points at the fixture's attack, so a test can change the attack's fields
    // between hits without setting it again.
    rig.Combat().currentAttack = &attack;
    hit.struck = victim;
    // Refers to g_sphere, so writing its byte 2 changes the surface of the next hit.
    sphere = {1, 0, zyn::kPrimSphere, 0, g_sphere};
    hit.offensive = &sphere;
  }
  void Hit() { Handle("evCollideWithOffensiveSphere", reinterpret_cast<uintptr_t>(&hit)); }
  bool Received(const char* name) {
    return std::find(g_received.begin(), g_received.end(), MakeEventId(name)) != g_received.end();
  }

  zyn::Instance* victim = nullptr;
  zyn::MeleeAttack attack{};
  zyn::CollisionPrimRef sphere{};
  zyn::OffensiveContactPayload hit{};
};

// A refused hit leaves no trace: neither a message nor a move id on the victim. An accepted one
// sends the event and copies the attack's move id, here 12.
TEST_F(MeleeHitTest, AHitCountsOnlyOnAnotherInstanceThatIsNotImmune) {
  hit.struck = rig.hero;
  Hit();
  EXPECT_TRUE(g_received.empty());
  hit.struck = victim;
  rig.npcs.truths.insert({victim, 475});  // immune
  Hit();
  EXPECT_TRUE(g_received.empty());
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").GetInt(), 0);
  rig.npcs.truths.clear();
  attack.meleeMoveId = 12;
  Hit();
  EXPECT_TRUE(Received("evVictimHit"));
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").GetInt(), 12);
  // Without a current attack nothing happens.
  g_received.clear();
  rig.Combat().currentAttack = nullptr;
  Hit();
  EXPECT_TRUE(g_received.empty());
}

// The first hit counts in each case, so the victim gets the event once or twice depending on the
// rule for the second. In timed mode 500 ms is inside the 1000 ms delay and 1100 ms is past it.
TEST_F(MeleeHitTest, AVictimMetAgainFollowsTheAttacksRehitRule) {
  using zyn::AttackerCooldownList;
  struct Case {
    int32_t mode;
    int32_t frames;
    uint32_t laterMs;
    bool hitAgain;
  } const cases[] = {
      {AttackerCooldownList::kModeRefuse, 0, 0, false},
      {AttackerCooldownList::kModeAccept, 0, 0, true},
      {AttackerCooldownList::kModeTimed, 30, 500, false},   // 30 frames are 1000 ms
      {AttackerCooldownList::kModeTimed, 30, 1100, true},
  };
  uint32_t id = 40;
  for (const Case& c : cases) {
    // A new victim for each case, so the hits of an earlier case do not count against it.
    hit.struck = &rig.world.Add(id++, &RecordMessage);
    attack.rehitMode = c.mode;
    attack.rehitDelay = c.frames;
    g_received.clear();
    Hit();
    // Only the clock moves between the two hits, so the elapsed time is all that a timed rule can
    // judge by.
    rig.clock.now += c.laterMs;
    Hit();
    EXPECT_EQ(std::count(g_received.begin(), g_received.end(), MakeEventId("evVictimHit")), c.hitAgain ? 2 : 1)
        << "mode " << c.mode << " after " << c.laterMs << " ms";
  }
}

// Her hit is dropped only while all conditions hold: the victim is an NPC, its seize partner is
// her, it has an attack of its own, and the variable for that attack's collision is on. The second
// half takes away the last two in turn.
TEST_F(MeleeHitTest, AVictimAttackingHerInTheirSeizeIsLeftToTheSeize) {
  test::FakeMeleeNpcs melee;
  zyn::ScopedService<zyn::MeleeNpcs> useMelee{zyn::MeleeNpcsSlot(), melee};
  static const zyn::MeleeAttack kItsAttack{};
  victim->flags |= zyn::Instance::kNpcFlag;
  melee.states[victim].seize.participant.partner = rig.hero->handle;
  melee.attacks[victim] = &kItsAttack;
  zyn::VariableRef collisionOn =
      zyn::VariableRef::MakeInstanceVariable(*victim, "character_as_attacker_is_attacker_melee_collision_on");
  collisionOn.SetBool(1);
  Hit();
  EXPECT_TRUE(g_received.empty());
  // Its attack's collision off, or no attack of its own: her hit counts.
  collisionOn.SetBool(0);
  Hit();
  EXPECT_TRUE(Received("evVictimHit"));
  collisionOn.SetBool(1);
  melee.attacks[victim] = nullptr;
  g_received.clear();
  Hit();
  EXPECT_TRUE(Received("evVictimHit"));
  // A reused instance slot may keep old values, so the NPC flag is taken off again.
  victim->flags &= ~zyn::Instance::kNpcFlag;
}

// A parry needs the victim's truth 474, a surface it can stop and a health component. If one is
// absent, the hit goes on as usual.
TEST_F(MeleeHitTest, AParryStopsOnlyTheSurfacesItStops) {
  rig.npcs.truths.insert({victim, 474});
  g_sphere[2] = 5;  // a surface the parry does not stop, and the victim has no health: the hit goes on
  Hit();
  EXPECT_TRUE(Received("evVictimHit"));
  EXPECT_FALSE(Received("evObjectParrySuccess"));
  g_sphere[2] = 1;
  g_received.clear();
  Hit();  // no health component: the parry needs one, so the hit goes on
  EXPECT_TRUE(Received("evVictimHit"));
  // The sphere record is a global, so the surface is put back for later tests.
  g_sphere[2] = 0;
}

}  // namespace player_events_test

namespace player_events_test {

// A victim with health from the packer's default health data.
class HealthyVictim {
 public:
  // The component array must exist before a component is created in it. The component is made from
  // the placed data, which is why the placed layout is a member and lives as long as this object.
  explicit HealthyVictim(zyn::Instance& victim) {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(layout_, {});
    placed_ = std::make_unique<::test::PlacedLayout>(layout_);
    health = zyn::CreateHealthComponent(victim, placed_->As<zyn::HealthData>(0));
  }
  // The destructor's body runs before the members are destroyed, so the components are gone before
  // the data they were made from.
  ~HealthyVictim() { zyn::HealthComponentArray().RemoveAll(); }
  // Not copyable, because a copy's destructor would empty the shared component array while this
  // object still uses it.
  HealthyVictim(const HealthyVictim&) = delete;
  HealthyVictim& operator=(const HealthyVictim&) = delete;
  zyn::HealthComponent* health = nullptr;

 private:
  packer::ByteLayout layout_;
  std::unique_ptr<::test::PlacedLayout> placed_;
};

// The first hit takes the attack's damage of 10 and raises the hit counter. The second is parried,
// so health and counter must keep those values.
TEST_F(MeleeHitTest, ACountedHitDamagesAndOrientsTheVictim) {
  HealthyVictim healthy(*victim);
  ASSERT_NE(healthy.health, nullptr);
  const int32_t before = healthy.health->currentHealth;
  // The counter is shared and reached by reference; setting it to 0 makes the exact count below
  // meaningful.
  zyn::MeleeHitsDelivered() = 0;
  Hit();
  EXPECT_EQ(healthy.health->currentHealth, before - 10);
  EXPECT_EQ(zyn::MeleeHitsDelivered(), 1u) << "a struck prop counts among her melee hits";
  // The victim looks back at the attacker: along -x.
  const zyn::Vector4 q = zyn::VariableRef::MakeInstanceVariable(*victim, "melee_react_orientation").GetQuaternion();
  // With x, y and z all zero the quaternion would turn nothing, so a nonzero sum shows that an
  // orientation was written.
  EXPECT_NE(q.x * q.x + q.y * q.y + q.z * q.z, 0.0f);
  EXPECT_TRUE(Received("evVictimHit"));
  // A parry with a stopping surface deals nothing and tells both sides.
  rig.npcs.truths.insert({victim, 474});
  // Surface 8 is one the parry stops, unlike the 5 used in the test without health.
  g_sphere[2] = 8;
  g_received.clear();
  Hit();
  EXPECT_EQ(healthy.health->currentHealth, before - 10);
  EXPECT_TRUE(Received("evObjectParrySuccess"));
  EXPECT_FALSE(Received("evVictimHit"));
  EXPECT_EQ(zyn::MeleeHitsDelivered(), 1u) << "a parried hit is none";
  g_sphere[2] = 0;
}

// Ties the two ends together: an attack made current through the melee rules is the one the
// contact handler applies. Its damage, move id and event differ from the fixture's attack, so the
// results show which one was read.
TEST_F(MeleeHitTest, TheAttackHerMeleePathSetsIsTheOneHerHitReactionReads) {
  HealthyVictim healthy(*victim);
  const int32_t before = healthy.health->currentHealth;
  // Takes away the fixture's attack, so a hit can only come from the one set below.
  rig.Combat().currentAttack = nullptr;
  zyn::MeleeAttack chosen{};
  chosen.damage = 7.0f;
  chosen.rehitMode = zyn::AttackerCooldownList::kModeAccept;
  chosen.meleeMoveId = 31;
  chosen.hitEvent = MakeEventId("evChosenVictimHit");
  chosen.reactionDirectionKind = 1;  // from her to the victim: along +x
  chosen.reactionYaw = 90.0f;
  // Her attack trees and attack activity make an attack current through the melee rules.
  zyn::SetCurrentMeleeAttack(rig.hero, &chosen);
  ASSERT_EQ(zyn::GetCurrentMeleeAttack(rig.hero), &chosen);
  Hit();
  EXPECT_EQ(healthy.health->currentHealth, before - 7);
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").GetInt(), 31);
  EXPECT_TRUE(Received("evChosenVictimHit"));
  // The reaction direction turned a quarter turn off the line from her to the victim.
  const zyn::Vector3 reaction = healthy.health->lastDamage.direction;
  EXPECT_NEAR(reaction.x, 0.0f, 1e-4f);
  // The line to the victim runs along +x, and a yaw of 90 degrees turns it onto the y axis: x
  // becomes 0 and y either 1 or -1. The test leaves the sign open.
  EXPECT_NEAR(std::fabs(reaction.y), 1.0f, 1e-4f);
  EXPECT_NEAR(reaction.z, 0.0f, 1e-4f);
  zyn::SetCurrentMeleeAttack(rig.hero, nullptr);
  g_received.clear();
  Hit();
  EXPECT_TRUE(g_received.empty()) << "no current attack: the touch is no hit";
}

// Applies hits directly, without a contact. With the last argument false the attack's events are
// sent; with true they are not.
TEST_F(MeleeHitTest, TheCombatObjectAppliesAHitWithOrWithoutNotice) {
  HealthyVictim healthy(*victim);
  const int32_t before = healthy.health->currentHealth;
  attack.meleeMoveId = 4;
  rig.Combat().ApplyMeleeHit(&attack, victim, false);
  EXPECT_EQ(healthy.health->currentHealth, before - 10);
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").GetInt(), 4);
  EXPECT_TRUE(Received("evVictimHit"));
  g_received.clear();
  rig.Combat().ApplyMeleeHit(&attack, victim, true);
  EXPECT_FALSE(Received("evVictimHit"));  // a noticed hit sends no attack events
  // A null attack or a null victim has to be accepted without a crash; there is nothing else to
  // check afterwards.
  rig.Combat().ApplyMeleeHit(nullptr, victim, false);
  rig.Combat().ApplyMeleeHit(&attack, nullptr, false);
}

}  // namespace player_events_test

namespace player_events_test {

// Holds the pointer, not a copy, so the test can read the record after Hit only if the record
// outlives the call.
const zyn::HitFeedbackMessage* g_force = nullptr;
void RecordForce(zyn::Instance*, uint32_t id, const void* data) {
  if (id == MakeEventId("evCollideForce")) g_force = static_cast<const zyn::HitFeedbackMessage*>(data);
}

// The struck instance has no body to push, so the push reaches it as a message with the hero, the
// impulse and the direction.
TEST_F(MeleeHitTest, APushWithoutATouchedBodySendsAForceRecord) {
  zyn::Instance& pushed = rig.world.Add(31, &RecordForce);
  pushed.position = {0.0f, 100.0f, 0.0f, 0.0f};  // straight along +y: heading pi
  hit.struck = &pushed;
  attack.hitModifierKind = zyn::MeleeAttack::kTurnHit;  // her push
  attack.hitModifier.turn.impulse = 50.0f;
  attack.hitModifier.turn.pitchDegrees = 90.0f;
  attack.pushYaw = 270.0f;
  g_force = nullptr;
  Hit();
  ASSERT_NE(g_force, nullptr);
  EXPECT_EQ(g_force->instance, rig.hero);
  EXPECT_EQ(g_force->impulse, 50.0f);
  EXPECT_NEAR(g_force->zeros[0], 3.1415927f * 0.5f, 1e-5f);  // pi plus 3/2 pi, wrapped
  EXPECT_EQ(g_force->zeros[1], 0.25f);
  EXPECT_EQ(g_force->words[0], -1);
}

}  // namespace player_events_test

namespace player_events_test {

// One event, three outcomes. The skip flag is used up and leaves the launch velocity alone; at a
// threshold of 10 her resting speed of 0 is below it and her velocity is stored; at -10 it is not
// below, and the old value stays.
TEST_F(PlayerEventsTest, AFallBelowTheThresholdKeepsTheLaunchVelocityUnlessSkipped) {
  rig.record.Set<int16_t>(zyn::PlayerRecordField::kFallSpeedThreshold, 10);
  // Switched off first, so the check below shows that the event turns gravity on even when the
  // rest is skipped.
  rig.player->forceTable.SetGravityEnabled(0);
  // No component is zero, so it cannot be mistaken for the velocity of a body at rest.
  const zyn::Vector3 marker = {9.0f, 9.0f, 9.0f, 0.0f};
  rig.player->launchVelocity = marker;
  State().skipNextFall = 1;
  Handle("evPhysicsFall", 0);
  EXPECT_EQ(rig.player->forceTable.IsEnabled(), 1);
  EXPECT_EQ(State().skipNextFall, 0);
  EXPECT_EQ(rig.player->launchVelocity.x, 9.0f);  // skipped once
  Handle("evPhysicsFall", 0);
  EXPECT_EQ(rig.player->launchVelocity.x, 0.0f);  // her body's velocity (at rest)
  rig.player->launchVelocity = marker;
  rig.record.Set<int16_t>(zyn::PlayerRecordField::kFallSpeedThreshold, -10);  // faster than she falls
  Handle("evPhysicsFall", 0);
  EXPECT_EQ(rig.player->launchVelocity.x, 9.0f);
}

}  // namespace player_events_test

namespace player_events_test {

// Answers 1 only to query 109, the one that asks whether the hit is refused.
uintptr_t RefuseHits(zyn::Instance*, uint32_t queryId) { return queryId == 109 ? 1 : 0; }

// The instance's own query can turn a hit away even though the attack, the contact and the rehit
// rule would all allow it.
TEST_F(MeleeHitTest, AVictimWhoseQueryRefusesTheHitIsLeftAlone) {
  zyn::Instance& refusing = rig.world.Add(32, &RecordMessage, &RefuseHits);
  hit.struck = &refusing;
  Hit();
  EXPECT_TRUE(g_received.empty());
}

}  // namespace player_events_test

namespace player_events_test {

// Each event adds a rule to her collide component, in the order of the events, and a later rule
// does not replace an earlier one. Both name the same primitive kind and group and differ in
// enable.
TEST_F(PlayerEventsTest, DamageRecordsSwitchTheGroupOfHerHitPrimitives) {
  zyn::CollideComponent* collide = test_player::MakeBareCollideComponent(*rig.hero);
  ASSERT_NE(collide, nullptr);
  // 0x70003 cut to 16 bits is 3, so this rule is for the same group as the next event's.
  EXPECT_EQ(Handle("evCollideNoDamage", 0x70003), nullptr);  // only the low 16 bits name the group
  Handle("evCollideDamage", 3);
  ASSERT_EQ(collide->ruleCount, 2u);
  const zyn::CollidePrimRule& off = collide->rules[0];
  EXPECT_EQ(off.kind, zyn::CollidePrimRule::kKindAndSubGroup);
  EXPECT_EQ(off.value, zyn::PlayerCombat::kHitPrimitiveKind);
  EXPECT_EQ(off.second, 3);
  // The no-damage event comes first, so rule 0 switches the group off and rule 1 switches it on
  // again.
  EXPECT_EQ(off.enable, 0);
  EXPECT_EQ(collide->rules[1].enable, 1);
  zyn::CollideComponentArray().Construct("CollideComponentArray");
}

}  // namespace player_events_test
