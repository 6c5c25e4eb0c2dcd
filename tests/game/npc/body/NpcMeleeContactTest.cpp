// An NPC's blow through its message filter: a melee contact of its current attack hurts the
// struck victim, a contact without attack or with itself does nothing, a blow without damage
// still sounds but leaves health alone, and a turned push never lifts by exactly 0. The
// filter's other ids: the animation-done messages go to the action runner, the gravity
// contact always passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/npc/body/NpcActionRunner.h"
#include "game/npc/body/NpcEffects.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/NpcSquads.h"
#include "engine/collision/CollisionPrimRef.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/melee/MeleeAttack.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tests/game/npc/QuietSquads.h"

namespace test {
namespace {

constexpr uint32_t kVictimSound = 0x1234;
// Both this id and the ones below are computed from the event's name, so a test sends the same id
// as any code that builds it from the same text; a changed letter here gives another message.
constexpr uint32_t kAnimationDoneEx = zyn::MakeEventId("evAnimationDoneEx");
constexpr uint32_t kGravityContact = zyn::MakeEventId("evPhysicsCollideGravity");
constexpr uint32_t kPhysicsFall = zyn::MakeEventId("evPhysicsFall");

// The list is a function-local static because the handler below is a free function and cannot
// reach the fixture. It therefore outlives a test, and the fixture has to clear it before the next
// one.
std::vector<uint32_t>& VictimMessages() {
  static std::vector<uint32_t> messages;
  return messages;
}
// Keeps the id and ignores the payload, so the tests can check which messages arrived and in what
// order, not what they carried.
void RecordVictimMessage(zyn::Instance*, uint32_t id, const void*) { VictimMessages().push_back(id); }

class RecordedEffects final : public NpcEffects {
 public:
  // Copies the impact, since the caller's reference need not outlive the call. The NPC is kept
  // apart from the list, so after several impacts only the last one's NPC is known.
  void PlayMeleeImpact(zyn::Instance& npc, const NpcMeleeImpact& impact) override {
    played.push_back(impact);
    by = &npc;
  }
  std::vector<NpcMeleeImpact> played;
  zyn::Instance* by = nullptr;
};

class CountingRunner final : public NpcActionRunner {
 public:
  // The id is noted before the answer is given, so a message the runner declines counts as taken
  // too. A test flips the answer to see both outcomes of the filter.
  bool TakeMessage(NpcComponent&, uint32_t id, const void*) override {
    taken.push_back(id);
    return handles;
  }
  std::vector<uint32_t> taken;
  bool handles = true;
};

// A squad that records its alerts; it answers nothing else.
class AlertedSquads final : public ::test::QuietSquads {
 public:
  // Stores handles rather than references, so a test can compare them with the instances it made
  // without holding on to the ones passed in.
  void Alert(zyn::Instance& squad, zyn::Instance& source, uint32_t time) override {
    alerts.push_back({squad.handle, source.handle, time});
  }
  struct Alerted {
    zyn::InstanceHandle squad, source;
    uint32_t time;
  };
  std::vector<Alerted> alerts;
};

// The fixture sets up one complete blow: an NPC with a current attack, a victim with health and a
// contact joining the two. A test then changes the one part it is about. The struck victim need
// not be an NPC; here it is a plain instance that records its messages.
class NpcMeleeContactTest : public NpcWithStates {
 protected:
  NpcMeleeContactTest() {
    VictimMessages().clear();
    // The component array has to exist before the first health component is created from it
    // further down.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::HealthDataContents contents;
    packer::AppendHealthData(healthLayout_, contents);
    // The layout is placed after the health data has been appended, since the victim's component
    // is created from the placed copy.
    healthData_ = std::make_unique<PlacedLayout>(healthLayout_);
    // Spawning sets the inherited npc pointer, which the rest of the setup and most tests use as
    // the attacker. A later Spawn moves that pointer to the new NPC.
    Spawn({});
    victim = &rig.world.Add(7201, &RecordVictimMessage);
    victim->position = {100.0f, 0.0f, 0.0f, 0.0f};
    health = zyn::CreateHealthComponent(*victim, healthData_->As<zyn::HealthData>(0));
    // The victim starts with a health of 100, so one landed blow leaves 75 and two leave 50.
    attack.damage = 25.0f;
    // No location of its own: the struck primitive's group is then used, as the surface test
    // shows.
    attack.hitCollisionGroup = zyn::MeleeAttack::kNoHitGroup;
    attack.hitEvent = kVictimSound;
    attack.meleeMoveId = 42;
    // The NPC holds a pointer to the fixture's attack, so a test may change the attack's fields
    // afterwards and the next contact sees them.
    npc->currentMeleeAttack = &attack;
    // The contact lies 10 units short of the victim along x and at a height of 50, a height
    // neither of the two has, so an effect placed at the contact can be told from one placed at a
    // body.
    records[0].position = {90.0f, 0.0f, 50.0f, 0.0f};
    records[0].normal = {1.0f, 0.0f, 0.0f, 0.0f};
    contact.struck = victim;
    contact.count = 1;
    contact.records = records;
  }
  // The array lives outside the fixture, so it must be emptied for the next test. A destructor's
  // body runs before the members are destroyed, so the components go while the health data they
  // were created from still exists.
  ~NpcMeleeContactTest() override { zyn::HealthComponentArray().RemoveAll(); }

  // Reads the variable from the fixture's plain victim, not from whatever the contact currently
  // names as struck.
  int32_t MoveId() const { return zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").GetInt(); }

  zyn::MeleeAttack attack{};
  zyn::ContactPoint records[2] = {};
  zyn::OffensiveContactPayload contact{};
  zyn::Instance* victim = nullptr;
  zyn::HealthComponent* health = nullptr;

  packer::ByteLayout healthLayout_;
  // Held by pointer because the layout is filled in the constructor's body; a direct member would
  // be built earlier, from a layout still empty.
  std::unique_ptr<PlacedLayout> healthData_;
};

TEST_F(NpcMeleeContactTest, AContactOfTheCurrentAttackHurtsTheVictimThroughTheFilter) {
  // The statistics are shared beyond this test, so the check compares against the count before the
  // blow instead of a fixed number.
  const uint32_t landedBefore = GetNpcBodyStats().meleeContacts;
  // Sent as a message rather than by calling ResolveMeleeContact as the other tests do, so this
  // test also covers the way from the message filter to the blow.
  npc->HandleMessage(zyn::kCollideWithOffensiveSphere, &contact);
  EXPECT_EQ(health->currentHealth, 75);
  EXPECT_EQ(MoveId(), 42) << "the victim learns the attack's move";
  EXPECT_EQ(GetNpcBodyStats().meleeContacts, landedBefore + 1);
  EXPECT_EQ(npc->meleeHits.lastVictim, victim->handle);
  EXPECT_EQ(npc->meleeHits.recent[0].amount, 25);
  // Counts one id instead of comparing the whole list, so further messages caused by the damage
  // would not fail the test.
  EXPECT_EQ(std::count(VictimMessages().begin(), VictimMessages().end(), kVictimSound), 1);
}

TEST_F(NpcMeleeContactTest, NoAttackNoVictimOrItselfDoesNothing) {
  struct Case {
    const char* what;
    bool withAttack;
    bool struckSelf;
    bool withVictim;
  };
  // The cases share one victim without a reset. That works because none of them may land: a health
  // of 100 after the last case also speaks for the ones before it.
  for (const Case& c : {Case{"no current attack", false, false, true}, Case{"the attacker itself", true, true, true},
                        Case{"a victim gone", true, false, false}}) {
    npc->currentMeleeAttack = c.withAttack ? &attack : nullptr;
    // Striking itself takes precedence over the victim flag. The last row has both false and so
    // gives a null struck instance.
    contact.struck = c.struckSelf ? npc->instance : c.withVictim ? victim : nullptr;
    EXPECT_FALSE(npc->ResolveMeleeContact(&contact)) << c.what;
    EXPECT_EQ(health->currentHealth, 100) << c.what;
    EXPECT_TRUE(VictimMessages().empty()) << c.what;
  }
  // A missing payload is refused like the other cases, without being read.
  EXPECT_FALSE(npc->ResolveMeleeContact(nullptr));
}

TEST_F(NpcMeleeContactTest, ABlowWithoutDamageSoundsButChangesNoHealthNorVariable) {
  attack.damage = 0.0f;
  // Seeds a value that differs from the attack's move id 42, so that an unwanted write would show.
  zyn::VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").SetInt(-1);
  EXPECT_TRUE(npc->ResolveMeleeContact(&contact));
  EXPECT_EQ(health->currentHealth, 100);
  EXPECT_EQ(MoveId(), -1);
  // Compares the whole list: the hit event arrives once and no other message comes with it.
  EXPECT_EQ(VictimMessages(), std::vector<uint32_t>{kVictimSound});
}

TEST_F(NpcMeleeContactTest, TheHitTestKeepsBlowsFromVictimsOutOfReach) {
  attack.maximumReach = 50.0f;  // the victim stands 100 away
  EXPECT_FALSE(npc->ResolveMeleeContact(&contact));
  // Raised past the distance of 100, so reach no longer refuses the blow and the height limit
  // alone decides the next two tries: 30 is over the limit of 10, 5 is within it.
  attack.maximumReach = 150.0f;
  attack.maximumHeightDifference = 10.0f;
  victim->position.z = 30.0f;
  EXPECT_FALSE(npc->ResolveMeleeContact(&contact)) << "too far below";
  victim->position.z = 5.0f;
  EXPECT_TRUE(npc->ResolveMeleeContact(&contact));
}

TEST_F(NpcMeleeContactTest, ATurnedPushWithoutLiftIsStoredWithTheLeastLift) {
  // Tuning is read when the blow lands, so changing it after the NPC has spawned still takes
  // effect. The assignment replaces the flags rather than adding to them.
  data.Data().melee.flags = NpcMeleeTuning::kDirectedKnockback;
  data.Data().melee.knockbackMaxDegrees = 45.0f;
  data.Data().melee.knockbackStrengthFactor = 2.0f;
  data.Data().melee.knockbackLiftFactor = 0.0f;
  // The kind tells which member of the modifier is used, so both have to be set together: the turn
  // here, the sub kind in the fixed knockback test.
  attack.hitModifierKind = zyn::MeleeAttack::kTurnHit;
  attack.hitModifier.turn.impulse = 30.0f;
  attack.hitModifier.turn.pitchDegrees = 20.0f;
  // The impulse of 30 times the strength factor of 2 gives the stored 60. A lift factor of 0 would
  // leave the direction flat, so the two bounds on z below expect a tiny positive value instead.
  ASSERT_TRUE(npc->ResolveMeleeContact(&contact));
  EXPECT_EQ(npc->meleeHits.lastDamageKind, 29999) << "a turned push";
  EXPECT_FLOAT_EQ(npc->meleeHits.lastKnockback, 60.0f) << "the strength scaled";
  EXPECT_GT(health->lastDamage.direction.z, 0.0f) << "the least lift still tilts the push upward";
  EXPECT_LT(health->lastDamage.direction.z, 0.001f);
}

TEST_F(NpcMeleeContactTest, AnimationDoneMessagesGoToTheActionRunnerAndGravityAlwaysPasses) {
  CountingRunner runner;
  // Installs the runner for this scope. It is declared after the runner and so destroyed first,
  // which takes the runner out of the slot while it still exists.
  zyn::ScopedService<NpcActionRunner> use{NpcActionRunnerSlot(), runner};
  // The two answers run opposite ways: the runner returns true for handled, while the filter
  // returns true for a message that goes on to the NPC.
  EXPECT_FALSE(npc->stateControl->FilterMessage(kAnimationDoneEx, nullptr)) << "handled: consumed";
  runner.handles = false;
  EXPECT_TRUE(npc->stateControl->FilterMessage(kAnimationDoneEx, nullptr)) << "unhandled: passed on";
  EXPECT_EQ(runner.taken.size(), 2u);
  EXPECT_TRUE(npc->stateControl->FilterMessage(kGravityContact, nullptr));
  EXPECT_EQ(runner.taken.size(), 2u) << "other ids never reach the runner";
}

TEST_F(NpcMeleeContactTest, AnNpcVictimLeftDeadAlertsTheAttackersSquad) {
  AlertedSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  // The next Spawn moves npc to the new NPC, so the attacker, which already has the fixture's
  // attack, is remembered first.
  NpcComponent* attacker = npc;
  Spawn({});
  NpcComponent* struck = npc;
  zyn::Instance& squad = rig.world.Add(7301);
  attacker->squadHandle = squad.handle;
  contact.struck = struck->instance;
  health = zyn::CreateHealthComponent(*struck->instance, healthData_->As<zyn::HealthData>(0));
  ASSERT_TRUE(attacker->ResolveMeleeContact(&contact));
  EXPECT_TRUE(squads.alerts.empty()) << "a living victim raises no alert";
  // Set by hand, because the blows here do not kill: the first takes the health from 100 to 75 and
  // the second to 50. The alert thus follows from the dead flag, not from the health.
  struck->dead = true;
  rig.clock.playMs = 12345;
  ASSERT_TRUE(attacker->ResolveMeleeContact(&contact));
  ASSERT_EQ(squads.alerts.size(), 1u);
  EXPECT_EQ(squads.alerts[0].squad, squad.handle);
  EXPECT_EQ(squads.alerts[0].source, struck->instance->handle);
  EXPECT_EQ(squads.alerts[0].time, 12345u);
  // The victim is still marked dead, so the missing damage is the one thing that can hold the
  // alert back.
  attack.damage = 0.0f;
  ASSERT_TRUE(attacker->ResolveMeleeContact(&contact));
  EXPECT_EQ(squads.alerts.size(), 1u) << "a blow without damage tells the squad nothing";
}

TEST_F(NpcMeleeContactTest, TheFilterHoldsAFallWhileAskedAndStampsGravityContacts) {
  EXPECT_TRUE(npc->stateControl->FilterMessage(kPhysicsFall, nullptr)) << "not held";
  // A second NPC replaces the first as npc; it differs in that its state value 554 is true.
  Spawn({StateTruth(554, true)});
  EXPECT_FALSE(npc->stateControl->FilterMessage(kPhysicsFall, nullptr)) << "held by 554";
  // The clock is set just before the contact, and the same number must turn up as the stamp in the
  // first controller.
  rig.clock.playMs = 777;
  EXPECT_TRUE(npc->stateControl->FilterMessage(kGravityContact, nullptr));
  EXPECT_EQ(npc->stateControl->Controller(0)->gravityContactTime, 777u);
}

TEST_F(NpcMeleeContactTest, ABlowOnAHostileIsHeardByTheVictimsFriends) {
  // So wide that distance cannot decide who hears the blow; between the two listeners the alliance
  // is what differs, 1 like the victim's against 2.
  data.Data().melee.noiseRadius = 100000.0f;
  NpcComponent* attacker = npc;
  // Set to an alliance that none of the other three shares, which makes the struck NPC no friend
  // of the attacker.
  attacker->alliance = 5;
  Spawn({});
  NpcComponent* struck = npc;
  Spawn({});
  NpcComponent* friendOfVictim = npc;
  Spawn({});
  NpcComponent* bystander = npc;
  struck->alliance = 1;
  friendOfVictim->alliance = 1;
  bystander->alliance = 2;
  contact.struck = struck->instance;
  ASSERT_TRUE(attacker->ResolveMeleeContact(&contact));
  EXPECT_NE(friendOfVictim->senses.FindEntry(attacker->instance, SenSys::kSenseHeard, 7), nullptr)
      << "the victim's friend hears who struck it";
  EXPECT_EQ(bystander->senses.FindEntry(attacker->instance, SenSys::kSenseHeard, 7), nullptr);

}

// The struck primitive: its group byte is the fourth, its user value (its surface) at 28.
alignas(16) uint8_t g_hide[zyn::kSphereRecordSize];
// Offsets count from zero, so the fourth byte has index 3. The record is a global and starts
// zeroed; the test zeroes it again at its end so that no surface is left behind.
constexpr uint32_t kHideGroup = 3;
constexpr uint32_t kHideUserValue = 28;

TEST_F(NpcMeleeContactTest, TheStruckSurfacePlaysTheImpactAndGivesTheLocation) {
  RecordedEffects effects;
  zyn::ScopedService<NpcEffects> useEffects{NpcEffectsSlot(), effects};
  data.Data().melee.defaultImpactEffect = 77;
  attack.fragmentEventType = 12;
  // The reference points at the global bytes, so what the test writes there later is seen by the
  // next contact without building the reference anew.
  zyn::CollisionPrimRef hide{1, 0, zyn::kPrimSphere, 0, g_hide};
  contact.struckPrimitive = &hide;
  g_hide[kHideGroup] = 6;
  ASSERT_TRUE(npc->ResolveMeleeContact(&contact));
  EXPECT_TRUE(effects.played.empty()) << "a primitive without a surface value plays nothing";
  EXPECT_EQ(health->lastDamage.collisionGroup, 6) << "an attack without its own location takes the primitive's";

  const uint32_t surface = 0x51;
  // Copied bytewise, since the record is a plain byte array and the value is four bytes wide.
  std::memcpy(g_hide + kHideUserValue, &surface, sizeof surface);
  // The primitive still carries group 6, so the result of 2 shows that the attack's own location
  // wins when both are present.
  attack.hitCollisionGroup = 2;
  ASSERT_TRUE(npc->ResolveMeleeContact(&contact));
  ASSERT_EQ(effects.played.size(), 1u);
  EXPECT_EQ(effects.by, npc->instance);
  // The attack's event type 12 arrives as the effect, and the tuning's 77 travels along as the
  // fallback rather than replacing it.
  EXPECT_EQ(effects.played[0].effect, 12u);
  EXPECT_EQ(effects.played[0].surfaceValue, surface);
  EXPECT_EQ(effects.played[0].fallbackEffect, 77u);
  EXPECT_FLOAT_EQ(effects.played[0].point.z, 50.0f) << "at the contact";
  EXPECT_EQ(health->lastDamage.collisionGroup, 2) << "the attack's own location";
  std::memset(g_hide, 0, sizeof g_hide);
}

TEST_F(NpcMeleeContactTest, AFixedKnockbackKeepsTheAttacksWholeStrength) {
  attack.hitModifierKind = zyn::MeleeAttack::kSetSubKind;
  attack.hitModifier.subKind = 3;
  ASSERT_TRUE(npc->ResolveMeleeContact(&contact));
  // The sub kind itself becomes the strength, 3 read as 3.0, where the turned push had its impulse
  // scaled by the tuning.
  EXPECT_FLOAT_EQ(npc->meleeHits.lastKnockback, 3.0f);
  EXPECT_EQ(npc->meleeHits.lastDamageKind, 0) << "the attack's own damage kind";
}

// The attacking primitive: its surface byte is the third.
alignas(16) uint8_t g_claw[zyn::kSphereRecordSize];
constexpr uint32_t kClawSurface = 2;

// A player struck: her first controller is borrowed from an NPC that holds the values her
// guard and immunities read.
class PlayerVictimTest : public NpcMeleeContactTest {
 protected:
  // The player takes over the victim's part: she stands at the same place, gets her own health
  // component, and both the contact and the health pointer are moved to her. The attacker is
  // remembered because HerStates spawns another NPC.
  PlayerVictimTest() {
    attacker = npc;
    zyn::Instance& body = rig.world.Add(7401);
    body.flags |= zyn::Instance::kPlayerFlag;
    body.position = victim->position;
    player = zyn::GetPlayerList().CreatePlayer(body);
    // Made here if creating the player has not done so, since the tests hang a controller into it.
    if (player->stateControl == nullptr) player->stateControl = new zyn::PlayerStateControl(body);
    health = zyn::CreateHealthComponent(body, healthData_->As<zyn::HealthData>(0));
    contact.struck = &body;
    claw = {1, 0, zyn::kPrimSphere, 0, g_claw};
    contact.offensive = &claw;
    VictimMessages().clear();
  }
  // Runs before the fixture's destructor, while the NPC that owns the borrowed controller still
  // lives. The controller must be unhooked before the list is cleared, or the player would go with
  // a pointer to something she does not own.
  void TearDown() override {
    player->stateControl->controllers[0] = nullptr;  // the NPC's, freed with it
    zyn::GetPlayerList().Clear();
  }
  // Spawns an NPC just to carry the given state values. Afterwards npc names that NPC, so tests
  // strike with attacker instead.
  void HerStates(std::vector<packer::StateControlValueSource> values) {
    Spawn(std::move(values));
    player->stateControl->controllers[0] = npc->stateControl->Controller(0);
  }

  NpcComponent* attacker = nullptr;
  zyn::Player* player = nullptr;
  zyn::CollisionPrimRef claw{};
};

TEST_F(PlayerVictimTest, HerGuardStopsTheAttackingSurfacesItStops) {
  HerStates({StateTruth(474, true)});
  struct Case {
    uint8_t surface;
    bool lands;
  };
  // The two guarded surfaces come first and the open one last, so the single loss of 25 can be
  // checked once after the loop.
  for (const Case& c : {Case{9, false}, Case{1, false}, Case{5, true}}) {
    g_claw[kClawSurface] = c.surface;
    EXPECT_EQ(attacker->ResolveMeleeContact(&contact), c.lands) << int{c.surface};
  }
  // The record is global, so the byte goes back to zero for the tests that follow.
  g_claw[kClawSurface] = 0;
  EXPECT_EQ(health->currentHealth, 75) << "only the unguarded surface hurt her";
}

TEST_F(PlayerVictimTest, HerImmunityHoldsUnlessTheNpcBreaksIt) {
  HerStates({StateTruth(475, true)});
  EXPECT_FALSE(attacker->ResolveMeleeContact(&contact));
  EXPECT_EQ(health->currentHealth, 100);
  // A plain Spawn, not HerStates: her controller stays the one with 475 true, so she is still
  // immune and the difference lies in the new attacker. It has no attack yet, because the fixture
  // gave one to the first NPC alone.
  Spawn({StateTruth(476, true)});
  NpcComponent* breaker = npc;
  breaker->currentMeleeAttack = &attack;
  EXPECT_TRUE(breaker->ResolveMeleeContact(&contact)) << "an attacker that breaks her immunity";
  EXPECT_EQ(health->currentHealth, 75);
}

TEST_F(PlayerVictimTest, HerStrikeBackInsideTheirSeizeIsLeftToTheSeize) {
  ASSERT_NE(player->stateControl->activityData, nullptr);
  // A reference into the player's own data, so the writes below change the seize the blow looks
  // at. The assertion above guards this dereference.
  zyn::SeizeRecord& seize = player->stateControl->activityData->seize;
  seize.participant.attacker = 1;
  // The seize counts for this blow because its partner is the attacking NPC; the handle is changed
  // further down when another NPC strikes.
  seize.participant.partner = attacker->instance->handle;
  seize.session.state = zyn::SeizeState::kStruggle;
  zyn::VariableRef::MakeInstanceVariable(*contact.struck, "character_as_attacker_is_attacker_melee_collision_on").SetBool(1);
  EXPECT_FALSE(attacker->ResolveMeleeContact(&contact));
  EXPECT_EQ(health->currentHealth, 100);
  zyn::VariableRef::MakeInstanceVariable(*contact.struck, "character_as_attacker_is_attacker_melee_collision_on").SetBool(0);
  EXPECT_TRUE(attacker->ResolveMeleeContact(&contact)) << "her attack's collision is off: the blow lands";
  Spawn({StateTruth(549, true)});
  NpcComponent* striker = npc;
  striker->currentMeleeAttack = &attack;
  seize.participant.partner = striker->instance->handle;
  // Switched on again, which restores the setting that stopped the first attacker. The blow now
  // lands because of 549 and not because her collision is off.
  zyn::VariableRef::MakeInstanceVariable(*contact.struck, "character_as_attacker_is_attacker_melee_collision_on").SetBool(1);
  EXPECT_TRUE(striker->ResolveMeleeContact(&contact)) << "an NPC whose 549 holds strikes inside the seize";
  seize = {};
}

}  // namespace
}  // namespace test
