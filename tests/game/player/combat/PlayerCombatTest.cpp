/*
 * Checks how the player's combat object turns what its senses report into a target, locks, a
 * camera setting, melee variables and messages. Each test writes the answers a scripted senses
 * object will give, runs a step of the combat object or sends the player a message, and then looks
 * at the object's fields, at the calls the senses counted, or at what the fakes recorded. The
 * fixture puts the scripted senses into a service slot for the length of a test, and the answers
 * have to be written before the step that reads them. State carries over between the steps of a
 * test, so later checks often rest on what an earlier step left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeLunge.h"
#include "tests/game/player/aim/AimWorldFake.h"
#include "tests/game/player/combat/CombatRig.h"

namespace player_combat_test {

using test_combat::CombatRig;
using zyn::PlayerCombat;

// Senses the test scripts: each sense's current target, its validity and rest, and a count
// of every call that changes a sense.
class ScriptedSenses final : public zyn::CombatSenses {
 public:
  // One scripted sense. Tests write the first four fields as answers, but target and locked also
  // change by themselves when the combat object drops, locks or unlocks the sense.
  struct Sense {
    zyn::Instance* target = nullptr;
    // Valid by default, so a test that sets only the target gets one that is neither lost nor
    // resting.
    bool valid = true;
    bool resting = false;
    bool locked = false;
    int drops = 0;
    int unlocks = 0;
    int lockBests = 0;
    int definition = -1;
  };
  int32_t TargetingOption() override { return option; }
  void Refresh(zyn::Player&, uint32_t) override { ++refreshes; }
  zyn::Instance* CurrentTarget(zyn::Player&, uint32_t s) override { return senses[s].target; }
  // Offers no candidate, so the only instance a sense can report is the target the test wrote.
  zyn::Instance* Candidate(zyn::Player&, uint32_t) override { return nullptr; }
  bool CurrentTargetValid(zyn::Player&, uint32_t s) override { return senses[s].valid; }
  bool CurrentTargetResting(zyn::Player&, uint32_t s) override { return senses[s].resting; }
  // Clears the target as well as counting. The next update then senses nothing, and a second drop
  // of the same target would show as a count above 1.
  void DropTarget(zyn::Player&, uint32_t s) override {
    ++senses[s].drops;
    senses[s].target = nullptr;
  }
  void UseDefinition(zyn::Player&, uint32_t s, int32_t d) override { senses[s].definition = d; }
  bool IsLocked(zyn::Player&, uint32_t s) override { return senses[s].locked; }
  void Unlock(zyn::Player&, uint32_t s) override {
    ++senses[s].unlocks;
    senses[s].locked = false;
  }
  // Locks even when no target is set, so the relock test can count calls without adding an enemy.
  void LockBest(zyn::Player&, uint32_t s) override {
    ++senses[s].lockBests;
    senses[s].locked = true;
  }
  // Not counted, which keeps lockBests a count of LockBest calls alone.
  void LockOn(zyn::Player&, uint32_t s, zyn::Instance&) override { senses[s].locked = true; }
  // One answer for every sense and instance. It starts false, so a test about lunging has to
  // switch it on.
  bool PassesCandidateTest(zyn::Player&, uint32_t, zyn::Instance&) override { return candidate; }
  void SetTargetEnabled(zyn::Player&, zyn::Instance&, bool) override {}
  void AddInstance(zyn::Player&, zyn::Instance&) override {}

  int32_t option = 0;
  int refreshes = 0;
  bool candidate = false;
  // Indexed without a bounds check: a sense number must be 0, 1 or 2.
  Sense senses[3];
};

// Members are built in the order rig, senses, slot entry and destroyed in reverse, so the slot
// entry ends before the senses it refers to. Keep that order when adding members.
class PlayerCombatTest : public testing::Test {
 protected:
  PlayerCombat& Combat() { return rig.Combat(); }
  ScriptedSenses::Sense& TargetSense() { return senses.senses[PlayerCombat::kTargetSense]; }

  CombatRig rig;
  ScriptedSenses senses;
  zyn::ScopedService<zyn::CombatSenses> useSenses{zyn::CombatSensesSlot(), senses};
};

// The targeting mode follows the option. When the option changes, the update clears the melee lock
// flag, resets both mode timers and chooses the sense's definition again; when it does not change,
// all of that is left alone.
TEST_F(PlayerCombatTest, AChangedTargetingOptionClearsTheMeleeLockOnce) {
  PlayerCombat& combat = Combat();
  senses.option = 1;
  combat.flags |= PlayerCombat::kMeleeLock;
  // Both timers start at 5 so that either reset shows: the first must end at -1 and the second at
  // 0.
  combat.targeting.modeTimers[0] = 5.0f;
  combat.targeting.modeTimers[1] = 5.0f;
  combat.UpdateTarget();
  EXPECT_EQ(combat.flags & PlayerCombat::kMeleeLock, 0u);
  EXPECT_EQ(combat.targeting.mode, 1);
  EXPECT_EQ(combat.targeting.modeTimers[0], -1.0f);
  EXPECT_EQ(combat.targeting.modeTimers[1], 0.0f);
  EXPECT_EQ(TargetSense().definition, zyn::CombatSenses::kDefaultDefinition);
  // The count is saved instead of compared with a fixed number, because the change of option above
  // may itself have unlocked the sense.
  const int unlocks = TargetSense().unlocks;
  // The same option next frame leaves a new melee lock alone.
  combat.flags |= PlayerCombat::kMeleeLock;
  combat.UpdateTarget();
  EXPECT_EQ(combat.flags & PlayerCombat::kMeleeLock, PlayerCombat::kMeleeLock);
  EXPECT_EQ(TargetSense().unlocks, unlocks);
  // Mode 0 takes the first alternate definition, or the second on clock word 2.
  combat.targeting.clockWord = 2;
  senses.option = 0;
  combat.UpdateTarget();
  EXPECT_EQ(TargetSense().definition, zyn::CombatSenses::kSecondAlternate);
  // A fixed mode ignores the option.
  combat.targeting.mode = zyn::PlayerTargeting::kFixedMode;
  // A new option, so a mode that still followed the option would move away from the fixed value
  // here.
  senses.option = 2;
  combat.UpdateTarget();
  EXPECT_EQ(combat.targeting.mode, zyn::PlayerTargeting::kFixedMode);
}

// The target is kept in both halves. What differs is the timer: it stays at -1 while the sense
// lock is held, and starts at the record's delay of 3 once the lock flag is gone.
TEST_F(PlayerCombatTest, ARestingTargetIsKeptWhileASenseLockHolds) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  // The delay is read from the player record, so it has to be there before the update that starts
  // the timer.
  rig.record.Set<float>(zyn::PlayerRecordField::kLostTargetDelay, 3.0f);
  TargetSense().target = &enemy;
  TargetSense().resting = true;
  PlayerCombat& combat = Combat();
  combat.flags |= PlayerCombat::kSenseLockHeld;
  combat.UpdateTarget();
  EXPECT_EQ(combat.CombatTarget(), &enemy);
  EXPECT_EQ(combat.targeting.lostTargetTimer, -1.0f);
  combat.flags &= ~PlayerCombat::kSenseLockHeld;
  combat.UpdateTarget();
  EXPECT_EQ(combat.CombatTarget(), &enemy);
  EXPECT_EQ(combat.targeting.lostTargetTimer, 3.0f);  // lost: the delay starts
}

// The timer runs 3, 2, 1, then 0, and only the update that finds it at 0 drops the target. That
// update also puts the timer back to -1, the value of a timer that is not running.
TEST_F(PlayerCombatTest, ALostTargetIsDroppedOnceWhenItsTimerReachesZero) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  rig.record.Set<float>(zyn::PlayerRecordField::kLostTargetDelay, 3.0f);
  TargetSense().target = &enemy;
  TargetSense().valid = false;
  PlayerCombat& combat = Combat();
  combat.UpdateTarget();
  EXPECT_EQ(combat.targeting.lostTargetTimer, 3.0f);
  // Counts down before each update, as the target must survive the updates that see 2 and 1.
  for (int frame = 0; frame < 2; ++frame) {
    combat.targeting.CountDown(1.0f);
    combat.UpdateTarget();
    EXPECT_EQ(combat.CombatTarget(), &enemy) << frame;
  }
  EXPECT_EQ(combat.targeting.lostTargetTimer, 1.0f);  // not reset while it stays lost
  // 1 minus 1.5 stops at 0 instead of going to -0.5. A timer that has run out must stay distinct
  // from the idle value -1, or the drop would never be noticed.
  combat.targeting.CountDown(1.5f);
  EXPECT_EQ(combat.targeting.lostTargetTimer, 0.0f);
  // The drop belongs to UpdateTarget; CountDown only moves the timer.
  combat.UpdateTarget();
  EXPECT_EQ(combat.CombatTarget(), nullptr);
  EXPECT_EQ(TargetSense().drops, 1);
  EXPECT_EQ(combat.targeting.lostTargetTimer, -1.0f);
  combat.UpdateTarget();  // nothing sensed any more
  EXPECT_EQ(TargetSense().drops, 1);
}

// The forced flag, its timer and its handle belong together. An update leaves them alone while the
// timer runs and clears all three once it is at 0; the combat target then still comes from the
// sense.
TEST_F(PlayerCombatTest, AForcedTargetHoldsWhileItsTimerRunsAndItLives) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  TargetSense().target = &enemy;
  PlayerCombat& combat = Combat();
  combat.flags |= PlayerCombat::kForcedTarget;
  combat.targeting.forcedTargetTimer = 2.0f;
  combat.targeting.forcedTarget = enemy.handle;
  combat.UpdateTarget();
  EXPECT_EQ(combat.targeting.forcedTargetTimer, 2.0f);
  EXPECT_EQ(combat.targeting.forcedTarget, enemy.handle);
  // Uses up exactly the 2 seconds set above, so the next update finds the timer at 0.
  combat.targeting.CountDown(2.0f);
  combat.UpdateTarget();
  EXPECT_EQ(combat.flags & PlayerCombat::kForcedTarget, 0u);
  EXPECT_EQ(combat.targeting.forcedTargetTimer, -1.0f);
  EXPECT_FALSE(combat.targeting.forcedTarget.IsSet());
  EXPECT_EQ(combat.CombatTarget(), &enemy);
}

// A release clears the held flag, the lock index and the kept bit in any case, and calls LockBest
// only if the relock flag is still set at that moment.
TEST_F(PlayerCombatTest, ReleasingASenseLockRelocksOnlyWhenTheMeleeLockAskedForIt) {
  PlayerCombat& combat = Combat();
  // Mode and option are set alike, so nothing here counts as a change of option.
  combat.targeting.mode = 1;
  senses.option = 1;
  // Assigned, not OR-ed, so these two bits are the only flags that can decide the outcome.
  combat.flags = PlayerCombat::kSenseLockHeld | PlayerCombat::kRelockOnRelease;
  combat.senseLockIndex = 0;
  combat.combatByte |= PlayerCombat::kSenseOneKept;
  combat.ReleaseSenseLock();
  EXPECT_EQ(TargetSense().lockBests, 1);
  EXPECT_EQ(combat.senseLockIndex, -1);
  EXPECT_EQ(combat.combatByte & PlayerCombat::kSenseOneKept, 0);
  EXPECT_EQ(combat.flags & PlayerCombat::kSenseLockHeld, 0u);
  // The melee lock's clear takes the relock bit first: no relock.
  combat.flags = PlayerCombat::kSenseLockHeld | PlayerCombat::kRelockOnRelease;
  combat.senseLockIndex = 0;
  combat.ClearMeleeLock();
  // Still the one call from the first half. A relock here would have made it 2 and left the sense
  // locked.
  EXPECT_EQ(TargetSense().lockBests, 1);
  EXPECT_FALSE(TargetSense().locked);
}

// A setting whose id is already in force normally sends no request. Id 0 is the exception when the
// hero's custom state variable is on.
TEST_F(PlayerCombatTest, TheSettingInForceIsAskedAgainOnlyForIdZeroWithCustomStates) {
  PlayerCombat& combat = Combat();
  // 0.5 is the base value, the four numbers in braces are what mode 3 picks from, and 0.75 is the
  // value copied into targeting.
  const zyn::CombatCameraSetting setting{0, 1, 0.5f, {1.0f, 2.0f, 3.0f, 4.0f}, 0.75f};
  combat.ApplyCameraSetting(setting, false, false);
  EXPECT_TRUE(rig.presentation.requests.empty());
  zyn::VariableRef::MakeInstanceVariable(*rig.hero, "combat_camera_use_customstate").SetBool(1);
  combat.ApplyCameraSetting(setting, false, false);
  ASSERT_EQ(rig.presentation.requests.size(), 1u);
  EXPECT_EQ(rig.presentation.requests[0].id, 0);
  EXPECT_EQ(rig.presentation.requests[0].value, 0.5f);  // mode 1: the base value
  EXPECT_EQ(combat.targeting.cameraValueCopy, 0.75f);
  EXPECT_NE(combat.cameraFlags & PlayerCombat::kCameraRequested, 0);
  // Another id in force is never asked again.
  const zyn::CombatCameraSetting other{9, 1, 0.5f, {1.0f, 2.0f, 3.0f, 4.0f}, 0.75f};
  rig.presentation.mode = 3;
  combat.ApplyCameraSetting(other, true, true);
  // The same call again: id 9 is now in force, so the total stays at 2, one request for id 0 and
  // one for id 9.
  combat.ApplyCameraSetting(other, true, true);
  ASSERT_EQ(rig.presentation.requests.size(), 2u);
  EXPECT_EQ(rig.presentation.requests[1].value, 3.0f);  // mode 3, previous bit 0 clear, b set: the third
  // Both arguments were true, so both low bits are set, 1 + 2 = 3. The next request's choice
  // depends on the bit kept here.
  EXPECT_EQ(combat.cameraFlags & 3u, 3u);
}

// A lookup by id in the record's table. An id without an entry falls back to id 0 with the value
// 1.0, and that fallback is requested like any other setting.
TEST_F(PlayerCombatTest, AnUnknownSettingRestoresTheDefaultStateAndATableOneApplies) {
  // Two entries share id 4 but differ in their values, so the checks can tell which one was
  // chosen.
  const zyn::CombatCameraSetting table[] = {{4, 1, 0.25f, {}, 0.5f}, {4, 1, 0.4f, {}, 0.6f}};
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kCombatCameraCount, 2);
  for (uint32_t i = 0; i < 2; ++i) {
    // Entries lie one behind the other in the record, so entry i starts i times the size of a
    // setting after the first.
    rig.record.Set(zyn::PlayerRecordField::kCombatCameraSettings + i * sizeof(zyn::CombatCameraSetting), table[i]);
  }
  PlayerCombat& combat = Combat();
  combat.SelectCameraSetting(4, false, false);
  EXPECT_EQ(combat.cameraSettingId, 4);
  EXPECT_EQ(combat.cameraSettingValue, 0.4f);  // the last entry with the id wins
  combat.SelectCameraSetting(77, false, false);
  EXPECT_EQ(combat.cameraSettingId, 0);
  EXPECT_EQ(combat.cameraSettingValue, 1.0f);
  EXPECT_EQ(combat.targeting.cameraValueCopy, 1.0f);
  ASSERT_EQ(rig.presentation.requests.size(), 2u);
  EXPECT_EQ(rig.presentation.requests[1].id, 0);
  EXPECT_EQ(rig.presentation.requests[1].value, 1.0f);
  // A count past the table's room reads only the room.
  rig.record.Set<int32_t>(zyn::PlayerRecordField::kCombatCameraCount, 1000);
  // Even with a count of 1000 the answer is still 0.4, from the second entry.
  combat.SelectCameraSetting(4, false, false);
  EXPECT_EQ(combat.cameraSettingValue, 0.4f);
}

// The variables are published for any sensed melee target, but the lunge point moves only for one
// that passes the candidate test.
TEST_F(PlayerCombatTest, TheMeleeTargetStepPublishesTheAngleAndTheLungePoint) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  senses.senses[PlayerCombat::kMeleeSense].target = &enemy;
  PlayerCombat& combat = Combat();
  combat.UpdateMeleeTarget();
  EXPECT_TRUE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "has_melee_target").GetBool());
  EXPECT_NEAR(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "angle_to_melee_target").GetFloat(), 90.0f, 1e-3f);
  EXPECT_EQ(combat.targeting.meleeLungePoint.x, 0.0f);  // not a candidate: the point stays
  senses.candidate = true;
  combat.UpdateMeleeTarget();
  EXPECT_EQ(combat.targeting.meleeLungePoint.x, 100.0f);
  // Losing the target must reset the variable, since it would otherwise keep the true of the
  // update before.
  senses.senses[PlayerCombat::kMeleeSense].target = nullptr;
  combat.UpdateMeleeTarget();
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "has_melee_target").GetBool());
}

// The enemy is 100 away, so a reach of 200 starts the lunge and a reach of 50 does not.
TEST_F(PlayerCombatTest, ACandidateMeleeTargetStartsTheLungeOfHerAttackWithinItsReach) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  senses.senses[PlayerCombat::kMeleeSense].target = &enemy;
  senses.candidate = true;
  zyn::MeleeAttack attack{};
  // With the attack enabled and open to any kind of target, reach alone separates the two cases.
  attack.enabled = 1;
  attack.targetKind = zyn::MeleeAttack::kAny;
  struct Case {
    float reach;
    bool lunges;
  } const cases[] = {{200.0f, true}, {50.0f, false}};
  // The lunging case comes first, so the second one also shows the flag being cleared and not
  // merely left unset.
  for (const Case& c : cases) {
    attack.maximumReach = c.reach;
    rig.Combat().currentAttack = &attack;
    Combat().UpdateMeleeTarget();
    EXPECT_EQ(zyn::GetLungeActive(rig.hero), c.lunges) << "reach " << c.reach;
  }
  // Without an attack of hers there is no lunge to start: the flag stays as it was.
  zyn::SetLungeActive(rig.hero, true);
  rig.Combat().currentAttack = nullptr;
  Combat().UpdateMeleeTarget();
  EXPECT_TRUE(zyn::GetLungeActive(rig.hero));
}

// Counts what an instance is sent, with its data.
std::vector<std::pair<uint32_t, const void*>> g_sent;
// A plain function without a context argument, which is why the list is a global. It keeps the
// data pointer itself, so tests may compare it but should not read through it later.
void RecordSent(zyn::Instance*, uint32_t id, const void* data) { g_sent.emplace_back(id, data); }

// The message is forwarded only if its data is null, which marks the dodge as hers, and only if
// she has a combat target. The target receives the same id with the hero as data.
TEST_F(PlayerCombatTest, HerOwnDodgeIsToldToHerCombatTarget) {
  g_sent.clear();
  zyn::Instance& enemy = rig.world.Add(33, &RecordSent);
  const zyn::EventId dodge = zyn::MakeEventId("evActionDodgeStarted");
  zyn::PlayerMessage(rig.hero, dodge, nullptr);  // no target yet
  TargetSense().target = &enemy;
  // The value 1 is no real address, so the handler has to compare it with null and not read
  // through it.
  zyn::PlayerMessage(rig.hero, dodge, reinterpret_cast<const void*>(uintptr_t{1}));  // not her own
  EXPECT_TRUE(g_sent.empty());
  zyn::PlayerMessage(rig.hero, dodge, nullptr);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].first, dodge);
  EXPECT_EQ(g_sent[0].second, rig.hero);
}

TEST_F(PlayerCombatTest, AnAttackClosingInIsCheckedForHerWarning) {
  test_player::AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> useWorld{zyn::AimWorldSlot(), world};
  zyn::Instance brute;
  world.Live(brute, 2);
  brute.position = {0.0f, -100.0f, 0.0f, 1.0f};  // ahead of her
  rig.hero->position = {};
  rig.hero->rotation.z = 0.0f;
  world.frameStep = 1.0f;
  world.now = 1000;
  world.warnings[&brute] = {zyn::NpcWarning::kWarningEnabled, "incoming", 45.0f, 2000, true};
  // Her velocity points along -y, toward the attacker at y = -100, so the gap between them is
  // closing.
  world.velocities[rig.hero] = {0.0f, -6.0f, 0.0f, 0.0f};
  const zyn::InstanceHandle attacker = brute.handle;
  zyn::PlayerMessage(rig.hero, 0xCEA6A56Du, nullptr);  // no attacker: nothing
  EXPECT_TRUE(world.stateEvents.empty());
  // The data is a pointer to the attacker's handle, not to the instance.
  zyn::PlayerMessage(rig.hero, 0xCEA6A56Du, &attacker);
  ASSERT_EQ(world.stateEvents.size(), 1u);
  EXPECT_EQ(world.stateEvents[0].name, "incoming");
}

// Setting an attack locks the melee sense on its best target and remembers that target's handle;
// setting null unlocks the sense and forgets the handle.
TEST_F(PlayerCombatTest, HerCurrentMeleeAttackLocksTheMeleeSenseAndClearsHerLunge) {
  zyn::Instance& enemy = rig.AddEnemy(30, 100.0f);
  ScriptedSenses::Sense& melee = senses.senses[PlayerCombat::kMeleeSense];
  melee.target = &enemy;
  zyn::VariableRef enabled = zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_melee_lunge_enabled");
  // Starts at 1 so that the reset to 0 by the new attack can be seen.
  enabled.SetFloat(1.0f);
  PlayerCombat& combat = Combat();
  const zyn::MeleeAttack attack{};

  zyn::SetCurrentMeleeAttack(rig.hero, &attack);
  EXPECT_EQ(zyn::GetCurrentMeleeAttack(rig.hero), &attack);
  EXPECT_EQ(melee.lockBests, 1);
  EXPECT_EQ(combat.senseOneLockTarget, enemy.handle);
  EXPECT_EQ(enabled.GetFloat(), 0.0f) << "a new attack has no lunge position until its lunge places one";

  zyn::SetCurrentMeleeAttack(rig.hero, nullptr);
  EXPECT_EQ(zyn::GetCurrentMeleeAttack(rig.hero), nullptr);
  EXPECT_EQ(melee.unlocks, 1);
  EXPECT_FALSE(combat.senseOneLockTarget.IsSet());

  // Combat byte bit 7 keeps the sense as it is; the lock target still follows the attack.
  combat.combatByte |= PlayerCombat::kSenseOneKept;
  zyn::SetCurrentMeleeAttack(rig.hero, &attack);
  // The counts below are still those of the first half, so neither of these two calls touched the
  // sense.
  zyn::SetCurrentMeleeAttack(rig.hero, nullptr);
  EXPECT_EQ(melee.lockBests, 1);
  EXPECT_EQ(melee.unlocks, 1);
  EXPECT_FALSE(combat.senseOneLockTarget.IsSet());
}

}  // namespace player_combat_test
