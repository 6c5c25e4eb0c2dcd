/*
 * Checks an NPC's life from birth to death: the steps that birth runs on each kind of station,
 * switching off and on, the fire check, the reaction to hits, and what a death sends, drops and
 * counts. Fakes installed as services record the calls, and definition lines handed to the
 * fixture's constructor turn features on. Hits go in through NoteDamage, which remembers the
 * damager; ReactToDamage and Die later use that memory, so a hit must be noted before either is
 * called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcPerceptionSteps.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcClock.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/physics/effects/BattleStimulus.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

using test::MessageCounter;
using test::RecordingDeath;
using test::StepLog;

zyn::Vector3 Where(float x, float y, float z = 0.0f) { return {x, y, z, 0.0f}; }

// The derived fixtures pass extra definition lines that are appended to the sentry's own. The
// services are declared before the world, so they are in place for the births and outlast the
// world when the fixture is destroyed.
class NpcBirthAndDeathTest : public ::testing::Test {
 protected:
  explicit NpcBirthAndDeathTest(const std::string& extra = "") : world(test::kSentryLines + extra) {}
  size_t CountOf(const char* step) const { return static_cast<size_t>(std::count(log.begin(), log.end(), step)); }
  // A step that was not logged yields the log's size, an index past every real entry, so
  // comparisons must allow for an absent step.
  size_t IndexOf(const char* step) const { return static_cast<size_t>(std::find(log.begin(), log.end(), step) - log.begin()); }

  StepLog log;
  test::RecordingMovement movement{log};
  test::RecordingPerception perception{log};
  test::StationNetwork network{log};
  test::RecordingDeath death;
  test::RecordingStimuli stimuli;
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  zyn::ScopedService<NpcPerceptionSteps> usePerception{NpcPerceptionStepsSlot(), perception};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  zyn::ScopedService<NpcDeathSteps> useDeath{NpcDeathStepsSlot(), death};
  zyn::ScopedService<zyn::BattleStimulusSink> useStimuli{zyn::BattleStimulusSinkSlot(), stimuli};
  test::NpcWorld world;
};

TEST_F(NpcBirthAndDeathTest, BirthRunsItsStepsInOrderAndStartsTheMover) {
  NpcComponent* npc = world.Spawn(10, Where(5, 6, 7));
  ASSERT_NE(npc, nullptr);
  const std::vector<const char*> order = {"CreateMover",    "IsMoverOnGraph",         "StartMover",
                                          "InitLocomotion", "CorrectPositionToMover", "SetUpSenses",
                                          "ResetTossAndShields",    "OrientLocomotionToSurface"};
  // Neighbours are compared in pairs, so other steps may lie between them. An absent step gets the
  // log's size and fails as the earlier one of its pair.
  for (size_t i = 0; i + 1 < order.size(); ++i)
    EXPECT_LT(IndexOf(order[i]), IndexOf(order[i + 1])) << order[i] << " before " << order[i + 1];
  // This also catches the last step being absent, which the loop cannot: its index would be the
  // log's size, not one less.
  EXPECT_EQ(IndexOf("OrientLocomotionToSurface"), log.size() - 1);
  EXPECT_TRUE(npc->commands.walkMode) << "born walking";
  EXPECT_EQ(CountOf("BindObject"), 0u) << "offline binds no replicated object";
  EXPECT_FALSE(npc->coverCheckActive) << "no guard mode";
  EXPECT_EQ(CountOf("CreateSteering"), 0u);

  EXPECT_TRUE(npc->hasMover);
  EXPECT_TRUE(npc->reanchorMover) << "a mover off the graph is placed on it again";
  EXPECT_TRUE(npc->moverRunning);
  // The mover has been started, yet the NPC may not move: running and being allowed to move are
  // separate states after birth.
  EXPECT_FALSE(npc->moveAllowed);
  EXPECT_EQ(npc->moverState, NpcComponent::kMoverStarted);
  EXPECT_EQ(npc->airborneCheckTime, NpcComponent::kNoInAirChange);
  EXPECT_FALSE(npc->armourFlag) << "no armour piece intact";
  EXPECT_EQ(perception.shapes, nullptr) << "the definition has no default shape list";
  EXPECT_EQ(npc->weaponIds[NpcComponent::kCurrentWeaponEntry], 0) << "the initial weapon is current";
  const zyn::BallisticComponent* flight = static_cast<const zyn::BallisticComponent*>(npc->instance->ballistic);
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->velocity.z, 0.0f);
  EXPECT_EQ(zyn::VariableRef(npc->instance->handle, "npc_cover_variation_index").GetInt(), -1);
  EXPECT_FALSE(zyn::VariableRef(npc->instance->handle, "combat_target_acquired").GetBool());
}

TEST_F(NpcBirthAndDeathTest, EachStationRunsOnlyItsOwnBirthSteps) {
  struct Case {
    NpcNetRole role;
    size_t movers, binds, equips;
  };
  // Offline, the station makes the mover and equips the NPC itself. A host makes the mover and
  // binds the replicated object but leaves the items, and a client does none of the three.
  const Case cases[] = {
      {NpcNetRole::kOffline, 1, 0, 1},
      {NpcNetRole::kHost, 1, 1, 0},
      {NpcNetRole::kClient, 0, 0, 0},
  };
  // The ids run on because the NPCs of the earlier cases stay in the world.
  uint32_t id = 10;
  for (const Case& c : cases) {
    // The counts are meant per birth, so the entries of the NPC before must go.
    log.clear();
    network.role = c.role;
    NpcComponent* npc = world.Spawn(id++, Where(0, 0));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(CountOf("CreateMover"), c.movers) << static_cast<int>(c.role);
    EXPECT_EQ(CountOf("CorrectPositionToMover"), c.movers) << static_cast<int>(c.role);
    EXPECT_EQ(CountOf("BindObject"), c.binds) << static_cast<int>(c.role);
    EXPECT_EQ(npc->initialItemsEquipped, c.equips != 0) << static_cast<int>(c.role);
    // Holds for the client too, which made no mover: this state does not prove that a mover
    // exists.
    EXPECT_EQ(npc->moverState, NpcComponent::kMoverStarted);
  }
}

TEST_F(NpcBirthAndDeathTest, WithoutAMoverNothingIsStartedOrCorrectedAndSwitchingOffKeepsItsState) {
  movement.givesMover = false;
  NpcComponent* npc = world.Spawn(10, Where(0, 0));
  EXPECT_EQ(CountOf("IsMoverOnGraph") + CountOf("StartMover") + CountOf("CorrectPositionToMover"), 0u);
  EXPECT_FALSE(npc->reanchorMover);
  // With no mover there is nothing to stop, so the state stays at started and is not turned to
  // deactivated.
  npc->SetActive(false);
  EXPECT_EQ(CountOf("StopMover"), 0u);
  EXPECT_EQ(npc->moverState, NpcComponent::kMoverStarted);

  movement.givesMover = true;
  // The first NPC stays in the same log, so the single StopMover below belongs to this one.
  NpcComponent* moving = world.Spawn(11, Where(0, 0));
  moving->SetActive(false);
  EXPECT_EQ(CountOf("StopMover"), 1u);
  EXPECT_FALSE(moving->moverRunning);
  EXPECT_EQ(moving->moverState, NpcComponent::kMoverDeactivated);
  // Switching back on takes the stopped mover through ReanchorMover.
  moving->SetActive(true);
  EXPECT_EQ(CountOf("ReanchorMover"), 1u);
}

class NpcGuardTest : public NpcBirthAndDeathTest {
 protected:
  // Guard flag 2 asks for guard mode at birth; the other lines give the initial weapon, the sense
  // duration in seconds and an armour entry for piece 11.
  NpcGuardTest()
      : NpcBirthAndDeathTest("npc guard-flags 2\nnpc initial-weapon 3\nnpc sense-duration 4.5\nnpc-armour 11 2\n") {}
  test::FittedArmour armour;
  zyn::ScopedService<NpcArmourPieces> useArmour{NpcArmourPiecesSlot(), armour};
};

TEST_F(NpcGuardTest, TheDefinitionAsksForGuardModeAndTheInitialWeaponAndIntactArmourIsNoted) {
  // Set before Spawn, because birth is when the armour is looked at and armourFlag is written.
  armour.states = {{11, 1}};
  NpcComponent* npc = world.Spawn(10, Where(0, 0));
  EXPECT_TRUE(npc->coverCheckActive) << "guards where it stands";
  // A distance of -1 and an end time of 0 both mean no limit, so neither a target's distance nor
  // the clock ends this check.
  EXPECT_EQ(npc->coverCheckMaxDistance, -1.0f) << "without limits";
  EXPECT_EQ(npc->coverCheckUntil, 0u);
  EXPECT_EQ(npc->weaponIds[NpcComponent::kCurrentWeaponEntry], 3) << "the initial weapon is current";
  EXPECT_EQ(perception.senseSeconds, 4.5f);
  EXPECT_TRUE(npc->armourFlag);
}

// The world's clock stands still here; the times are passed in as offsets from birth, and checks
// fall due at 330, 660 and 990.
TEST_F(NpcBirthAndDeathTest, TheInFireCheckFollowsItsTestEvery330MsAndRaisesOnlyOnTheTurn) {
  NpcComponent* npc = world.Spawn(10, Where(0, 0));
  MessageCounter raised("evNpcInFire", *npc->instance);
  EXPECT_EQ(npc->nextInFireCheck, world.clock.now + 330) << "birth runs the first check";
  perception.burning = true;
  // The fire already burns, so a false result shows that the test itself was not run one
  // millisecond early.
  npc->CheckInFireWhenDue(world.clock.now + 329);
  EXPECT_FALSE(npc->inFire) << "not due yet";
  npc->CheckInFireWhenDue(world.clock.now + 330);
  EXPECT_TRUE(npc->inFire);
  // The check is due and finds fire again, but inFire is already set, so there is no turn and no
  // second event.
  npc->CheckInFireWhenDue(world.clock.now + 660);
  EXPECT_EQ(raised.count, 1) << "only the turn raises the event";
  perception.burning = false;
  npc->CheckInFireWhenDue(world.clock.now + 990);
  EXPECT_FALSE(npc->inFire);
}

class NpcFireImmuneTest : public NpcBirthAndDeathTest {
 protected:
  // Bit 2048 of the NPC flags is the fire immunity.
  NpcFireImmuneTest() : NpcBirthAndDeathTest("npc flags 2048\n") {}
};

TEST_F(NpcFireImmuneTest, AFireImmuneNpcIsNeverInFire) {
  // Burning before Spawn, so the check that birth runs meets the fire too. The event counter is
  // attached after birth and cannot see that one, but inFire would still show it.
  perception.burning = true;
  NpcComponent* npc = world.Spawn(10, Where(0, 0));
  MessageCounter raised("evNpcInFire", *npc->instance);
  npc->CheckInFireWhenDue(world.clock.now + 330);
  EXPECT_FALSE(npc->inFire);
  EXPECT_EQ(raised.count, 0);
}

class NpcDeathTest : public NpcBirthAndDeathTest {
 protected:
  // The radius of 800 and the value 2.5 go into the death stimulus; the count of 3 and the value
  // 0.75 go into the drop. The flags switch on the drop.
  NpcDeathTest()
      : NpcBirthAndDeathTest(
            "npc death-flags 6\nnpc death-radius 800\nnpc death-value 2.5\nnpc drop-count 3\nnpc drop-value 0.75\n") {}
};

TEST_F(NpcDeathTest, AKillBroadcastsTheDeathStimulusAndDropsAtTheGroundPoint) {
  zyn::Instance& player = world.AddInstance(20, Where(0, 0));
  NpcComponent* npc = world.Spawn(10, Where(40, 50, 60));
  // The eye is 120 above the instance, so the stimulus height of 180 shows which of the two it
  // starts from.
  perception.eye = Where(40, 50, 180);
  // The noted hit is what names the killer: the player comes back as the stimulus's other
  // instance.
  npc->NoteDamage(&player, 10.0f, 0, false);
  npc->Die(NpcComponent::kDieKilled);
  ASSERT_EQ(stimuli.seen.size(), 1u);
  const zyn::BattleStimulus& s = stimuli.seen[0];
  EXPECT_EQ(s.kind, 5);
  EXPECT_EQ(s.source, npc->instance);
  EXPECT_EQ(s.other, &player);
  EXPECT_EQ(s.radius, 800.0f);
  EXPECT_EQ(s.value, 2.5f);
  EXPECT_EQ(s.position.z, 180.0f) << "from the sight start point";
  EXPECT_EQ(s.flags, zyn::BattleStimulus::kPositionSet | 0x2);
  // A drop is recorded as x, y, count and value. Off the ground there is no ground point to use,
  // so x and y are the instance's 40 and 50.
  EXPECT_EQ(death.drops, (std::vector<std::vector<float>>{{40, 50, 3, 0.75f}})) << "at the instance off the ground";

  movement.onGround = true;
  // Moved away from the instance's 40 and 50, so the drop shows which of the two points was taken.
  movement.groundPoint = Where(41, 52, 0);
  NpcComponent* grounded = world.Spawn(11, Where(40, 50, 60));
  grounded->Die(NpcComponent::kDieKilled);
  EXPECT_EQ(death.drops.back(), (std::vector<float>{41, 52, 3, 0.75f})) << "at the ground point it stands on";
  EXPECT_EQ(stimuli.seen.back().other, nullptr) << "no hit, no killer";

  NpcComponent* silent = world.Spawn(12, Where(0, 0));
  silent->Die(NpcComponent::kDieSilently);
  // Two is the count from the two kills above, so this death added none.
  EXPECT_EQ(stimuli.seen.size(), 2u) << "a silent death sends no stimulus";
  EXPECT_EQ(death.drops.size(), 2u) << "and drops nothing";
}

TEST_F(NpcBirthAndDeathTest, WithoutARadiusOrDropFlagADeathSendsNeither) {
  world.Spawn(10, Where(0, 0))->Die(NpcComponent::kDieKilled);
  EXPECT_TRUE(stimuli.seen.empty());
  EXPECT_TRUE(death.drops.empty());
}

// The sound cues an NPC plays.
struct CueRecorder final : NpcSounds {
  void PlayCue(zyn::Instance&, int32_t cue) override { cues.push_back(cue); }
  void SetVoice(zyn::Instance&, uint16_t) override {}
  void PlayVoiceEntry(zyn::Instance&, uint32_t) override {}
  std::vector<int32_t> cues;
};

// An NPC with a health component of 100 points, hit by a hostile NPC.
class NpcDamageReactionTest : public NpcBirthAndDeathTest {
 protected:
  // A hit can cause three things here: a stimulus of radius 600, armour cue 12, and a drop of 2
  // with value 0.5.
  NpcDamageReactionTest()
      : NpcBirthAndDeathTest("npc hit-stimulus-radius 600\nnpc armour-sound-cue 12\nnpc hit-flags 16\n"
                             "npc hit-drop-count 2\nnpc hit-drop-value 0.5\nnpc-armour 11 2\n") {
    // The array has to be constructed before SetUp creates a health component in it.
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});  // 100 points
    healthData = std::make_unique<test::PlacedLayout>(healthLayout);
  }
  // The array is global and would carry its components into the next test. The body runs before
  // the world is destroyed, so they go while their instances still exist.
  ~NpcDamageReactionTest() override { zyn::HealthComponentArray().RemoveAll(); }
  // The health component is created after the NPC's birth, so birth had none to hook its callback
  // to; that is why Hit calls NoteDamage directly.
  void SetUp() override {
    npc = world.Spawn(10, Where(0, 0));
    zyn::CreateHealthComponent(*npc->instance, healthData->As<zyn::HealthData>(0));
    enemy = world.Spawn(11, Where(300, 0));
    // Differs from the sentry's alliance of 2, which makes its hits hostile.
    enemy->alliance = 3;
  }
  // Noting and reacting are two steps: the first stores the hit, the second answers it, here at
  // the same clock time.
  void Hit(float amount, bool melee) {
    npc->NoteDamage(enemy->instance, amount, 0, melee);
    npc->ReactToDamage(world.clock.now);
  }

  packer::ByteLayout healthLayout;
  std::unique_ptr<test::PlacedLayout> healthData;
  CueRecorder sounds;
  zyn::ScopedService<NpcSounds> useSounds{NpcSoundsSlot(), sounds};
  test::FittedArmour armour;
  zyn::ScopedService<NpcArmourPieces> useArmour{NpcArmourPiecesSlot(), armour};
  NpcComponent* npc = nullptr;
  NpcComponent* enemy = nullptr;
};

TEST_F(NpcDamageReactionTest, BirthHandsTheHealthComponentTheDamageCallback) {
  // The order is the point of this test: the health component must exist before the NPC is
  // created, because birth looks for it. The NPC is therefore created directly on this instance
  // and not through Spawn.
  zyn::Instance& body = world.AddInstance(12, Where(0, 0));
  zyn::HealthComponent* health = zyn::CreateHealthComponent(body, healthData->As<zyn::HealthData>(0));
  ASSERT_NE(health, nullptr);
  ASSERT_NE(CreateNpcComponentWith(body.handle.slotIndex, body.handle.uniqueId, &world.data.Data(), nullptr), nullptr);
  EXPECT_EQ(health->healthCallback, &NpcComponent::OnDamage);
  EXPECT_EQ(health->damageCallback, nullptr) << "no step filters the NPC's hits";
}

TEST_F(NpcDamageReactionTest, AHostileHitSendsItsStimulusOrArmsTheMeleeReactionOncePerHit) {
  Hit(10.0f, false);
  ASSERT_EQ(stimuli.seen.size(), 1u);
  EXPECT_EQ(stimuli.seen[0].kind, 8);
  EXPECT_EQ(stimuli.seen[0].source, enemy->instance) << "the damager is the source";
  EXPECT_EQ(stimuli.seen[0].radius, 600.0f);
  EXPECT_EQ(world.status.Kinds(npc), (std::vector<int32_t>{int32_t{kNpcDamaged}}));
  // No new hit was noted in between, so the first reaction must have used up the stored one.
  npc->ReactToDamage(world.clock.now);
  EXPECT_EQ(stimuli.seen.size(), 1u) << "a hit is answered once";

  Hit(10.0f, true);
  EXPECT_EQ(stimuli.seen.size(), 1u) << "melee sends no stimulus";
  // The melee reaction stays armed for 7500 ms from the time of the reaction.
  EXPECT_EQ(npc->meleeReactionUntil, world.clock.now + 7500);

  enemy->alliance = npc->alliance;
  // Two rules in one hit: the shared alliance holds back the stimulus, and the amount of 0 holds
  // back the status. The two statuses left are those of the two hits of 10.
  Hit(0.0f, false);
  EXPECT_EQ(stimuli.seen.size(), 1u) << "a friend's hit sends nothing";
  EXPECT_EQ(world.status.Kinds(npc).size(), 2u) << "nor a status without damage";
}

TEST_F(NpcDamageReactionTest, LosingTheArmourPlaysItsCueAndAHeavyHitDropsAtTheGroundPoint) {
  // Birth ran in SetUp, before any armour state was given, so the flag is set by hand.
  npc->armourFlag = true;
  armour.states = {{11, 1}};
  Hit(10.0f, false);
  EXPECT_EQ(sounds.cues, (std::vector<int32_t>{12}));
  EXPECT_TRUE(death.drops.empty()) << "10 of 100 is no heavy hit";

  // 20 of 100 points counts as heavy where 10 did not, yet nothing drops. Unlike a death, a hit
  // does not fall back to the instance's position when there is no ground point.
  Hit(20.0f, false);
  EXPECT_TRUE(death.drops.empty()) << "heavy, but off the ground point";
  movement.onGround = true;
  movement.groundPoint = Where(3, 4);
  Hit(20.0f, false);
  EXPECT_EQ(death.drops, (std::vector<std::vector<float>>{{3, 4, 2, 0.5f}}));
  // Three hits but one cue: it marks the loss of the armour, not a hit on an NPC without it.
  EXPECT_EQ(sounds.cues.size(), 1u);
}

// Kill statistics: who counts, by the NPC's alliance, the killer and the finisher. The
// players are the session's own records: a local one and a remote one.
class NpcKillStatisticsTest : public NpcBirthAndDeathTest {
 protected:
  using Stat = RecordingDeath::Statistic;
  // The alliance is changed after birth; it is what Die goes by, and 6 and 7 are the two whose
  // kills are counted here.
  NpcComponent* Victim(uint32_t id, int32_t alliance) {
    NpcComponent* npc = world.Spawn(id, Where(0, 0));
    npc->alliance = alliance;
    return npc;
  }
  void SetUp() override {
    // The first player keeps the control kind it is created with and serves as the local one; the
    // second is made remote.
    zyn::GetPlayerList().CreatePlayer(local);
    zyn::GetPlayerList().CreatePlayer(other)->controlKind = zyn::Player::kControlRemote;
  }
  // The player list is global, so its records would otherwise reach the next test and refer to
  // instances that are gone.
  void TearDown() override { zyn::GetPlayerList().Clear(); }
  zyn::Instance& local = world.AddInstance(20, Where(0, 0));
  zyn::Instance& other = world.AddInstance(21, Where(0, 0));
  // An instance without a player record: it can deal damage but cannot be credited with a kill.
  zyn::Instance& bystander = world.AddInstance(22, Where(0, 0));
};

TEST_F(NpcKillStatisticsTest, APlayerKillerCountsTheOpportunistAndClassKills) {
  NpcComponent* npc = Victim(10, 6);
  npc->NoteDamage(&other, 5.0f, 0, false);
  npc->Die(NpcComponent::kDieKilled);
  // A remote player's kill gives two entries in this order, the opportunist kill and then the one
  // for the victim's alliance.
  EXPECT_EQ(death.statistics, (std::vector<Stat>{{other.handle, NpcKillStatistic::kOpportunistKills},
                                                 {other.handle, NpcKillStatistic::kClass6Kills}}));

  death.statistics.clear();
  NpcComponent* seized = Victim(11, 7);
  death.seizing = true;
  seized->NoteDamage(&other, 5.0f, 0, false);
  seized->Die(NpcComponent::kDieKilled);
  EXPECT_EQ(death.statistics, (std::vector<Stat>{{other.handle, NpcKillStatistic::kClass7Kills}}))
      << "a pending seize takes no opportunist kill";

  death.seizing = false;
  death.statistics.clear();
  NpcComponent* fighting = Victim(12, 6);
  // The target has to be hostile to alliance 6. With it the opportunist entry disappears and the
  // class kill stays, so the two are decided separately.
  fighting->SetTarget(world.Spawn(30, Where(0, 0))->instance);  // alliance 2: hostile to 6
  fighting->NoteDamage(&other, 5.0f, 0, false);
  fighting->Die(NpcComponent::kDieKilled);
  EXPECT_EQ(death.statistics, (std::vector<Stat>{{other.handle, NpcKillStatistic::kClass6Kills}}))
      << "an NPC fighting a hostile target is no opportunist kill";
}

TEST_F(NpcKillStatisticsTest, WhoCountsWithoutAPlayerKiller) {
  NpcComponent* byNpc = Victim(10, 6);
  byNpc->NoteDamage(&bystander, 5.0f, 0, false);
  byNpc->Die(NpcComponent::kDieKilled);
  EXPECT_TRUE(death.statistics.empty()) << "neither a player killer nor a finisher";

  NpcComponent* finished = Victim(11, 6);
  finished->NoteDamage(&other, 5.0f, 0, false);
  // The clock moves 6 seconds past the hit by the remote player, who gets no entry below.
  world.clock.now += 6000;
  // Set on the victim's own instance before Die, which reads it to credit the local player.
  zyn::VariableRef(finished->instance->handle, "DeadByFinisher").SetBool(1);
  finished->Die(NpcComponent::kDieKilled);
  EXPECT_EQ(death.statistics, (std::vector<Stat>{{local.handle, NpcKillStatistic::kOpportunistKills}}))
      << "the finisher lets the local player count the opportunist kill, not the class kill";

  death.statistics.clear();
  NpcComponent* kindOne = Victim(12, 7);
  // The third argument is 1 where the first victim's hit had 0. The damager is again no player,
  // but the class kill now goes to the local one, without an opportunist kill.
  kindOne->NoteDamage(&bystander, 5.0f, 1, false);
  kindOne->Die(NpcComponent::kDieKilled);
  EXPECT_EQ(death.statistics, (std::vector<Stat>{{local.handle, NpcKillStatistic::kClass7Kills}}));

  death.statistics.clear();
  NpcComponent* ordinary = Victim(13, 2);
  // A player killer and a hit of kind 1 would each count for alliance 6 or 7; alliance 2 cancels
  // both.
  ordinary->NoteDamage(&other, 5.0f, 1, false);
  ordinary->Die(NpcComponent::kDieKilled);
  EXPECT_TRUE(death.statistics.empty()) << "other alliances count nothing";
}

}  // namespace
