// The weapon aim's lock: requests, sensed, held and keep locks through the per-frame update
// (cones, settling, a dropped held lock, suppression), its validity, progress, distance
// falloff, lead time and the scripted look-at.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/statics/Service.h"
#include "game/player/aim/WeaponAim.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace weapon_aim_test {

using zyn::WeaponAim;

// Steps a WeaponAim through its lock states against a faked world, mostly by setting the button,
// the combat byte or the clock and then calling Update. Update works out the request, starts or
// cancels a lock, and advances the counters that the progress and holding tests read. The aim
// writes back into the combat byte it was bound to, so a test can both raise a request there and
// see it cleared. Lock state, timers and targets persist between calls, so later expectations in a
// test depend on the earlier steps.
class WeaponAimTest : public testing::Test {
 protected:
  WeaponAimTest() {
    hero.flags = zyn::Instance::kPlayerFlag;
    world.Live(hero, 1);
    world.Live(enemy, 2);
    enemy.position = {0.0f, 100.0f, 0.0f, 1.0f};
    entry.instance = &enemy;
    world.sensed = &entry;
    world.tuning.defaultLockDuration = 0.5f;
    world.tuning.innerConeDegrees = 5.0f;
    world.tuning.outerConeDegrees = 30.0f;
    aim.BindCombat(&combatByte, &combatFlags);
  }

  /// Places the enemy at `degrees` off the camera's forward axis, 100 units away.
  void EnemyAt(float degrees) {
    // The angle opens from +y toward +x at a constant distance: 20 degrees gives about (34.2,
    // 94.0, 0). The tuned cones are 5 and 30 degrees, so 2 is inside the inner one, 20 between
    // them and 40 outside both.
    const float radians = degrees * 0.017453292f;
    enemy.position = {100.0f * std::sin(radians), 100.0f * std::cos(radians), 0.0f, 1.0f};
  }

  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance enemy;
  FakeSenseEntry entry;
  // The aim keeps pointers to these two after BindCombat, so they are declared before it and
  // outlive it.
  uint8_t combatByte = 0;
  uint32_t combatFlags = 0;
  WeaponAim aim{&hero};
};

TEST_F(WeaponAimTest, RequestsFollowTheCombatByteTheLockAndTheButton) {
  struct Case {
    uint8_t combat;
    int32_t lockState;
    bool button;
    uint32_t waitEnd;
    int32_t expected;
  };
  // The button asks for a lock only while none is running: with 0x40 set it gives a held request
  // in state 0 and nothing in state 1. Bit 0x20 asks without the button and even during a lock,
  // but a wait end still ahead of the clock, 5000 against 1000, turns that into a wait.
  const Case cases[] = {
      {0x00, 0, false, 0, WeaponAim::kRequestNone},
      {0x00, 0, true, 0, WeaponAim::kRequestSensed},
      {0x40, 0, true, 0, WeaponAim::kRequestHeld},
      {0x40, 1, true, 0, WeaponAim::kRequestNone},
      {0x20, 1, false, 0, WeaponAim::kRequestSensed},
      {0x20, 0, false, 5000, WeaponAim::kRequestWait},
  };
  world.now = 1000;
  for (const Case& c : cases) {
    combatByte = c.combat;
    aim.lockState = c.lockState;
    aim.requestWaitEndMs = c.waitEnd;
    world.aimButton = c.button;
    EXPECT_EQ(aim.GetRequest(), c.expected) << int(c.combat) << " " << c.lockState;
  }
}

TEST_F(WeaponAimTest, AKeepLockReferenceAnswersKeepUntilItsEnd) {
  // The lock request stays set throughout, so once the keep time runs out the answer falls back to
  // a sensed request instead of none.
  combatByte = WeaponAim::kCombatLockRequested;
  aim.keepReference = zyn::WeakRef::Acquire(&entry);
  aim.keepEndMs = 2000;
  world.now = 1999;
  EXPECT_EQ(aim.GetRequest(), WeaponAim::kRequestKeep);
  // The end time is exclusive: 1999 still keeps, 2000 no longer does.
  world.now = 2000;
  EXPECT_EQ(aim.GetRequest(), WeaponAim::kRequestSensed);
}

TEST_F(WeaponAimTest, ASensedLockBetweenTheConesIsKeptAndOutsideTheOuterOneDropped) {
  world.aimButton = true;
  EnemyAt(20.0f);
  EXPECT_EQ(aim.Update(), WeaponAim::kRequestSensed);
  ASSERT_EQ(aim.lockState, WeaponAim::kLockSensed);
  EXPECT_EQ(aim.target, enemy.handle);
  EXPECT_EQ(aim.started, 1);
  // The tuned default duration of 0.5 seconds, held in milliseconds.
  EXPECT_EQ(aim.durationMs, 500u);
  world.aimButton = false;
  // A leftover count is planted so the next update can be seen to clear it; between the cones
  // settling starts over.
  aim.settleTime = 2.0f;
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockSensed) << "between the cones the lock holds";
  EXPECT_EQ(aim.settleTime, 0.0f);
  EXPECT_EQ(aim.started, 0) << "the started byte lasts one update";
  EnemyAt(40.0f);
  // Raised so that the cancel can be seen to clear the request bit as well as the lock.
  combatByte = WeaponAim::kCombatLockRequested;
  world.now = 0;
  world.weaponReady = false;  // the request re-arms nothing
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle) << "outside the outer cone it is cancelled";
  EXPECT_EQ(combatByte & WeaponAim::kCombatLockRequested, 0);
}

TEST_F(WeaponAimTest, ALockInsideTheInnerConeOrPastItsDurationSettlesAfterThreeFrames) {
  for (const float degrees : {2.0f, 20.0f}) {
    SCOPED_TRACE(degrees);
    // The aim is shared by both passes, so the first pass's state has to go before the second
    // starts.
    aim.Reset();
    EnemyAt(degrees);
    world.aimButton = true;
    aim.lockDuration = 0.2f;
    aim.Update();
    ASSERT_EQ(aim.lockState, WeaponAim::kLockSensed);
    world.aimButton = false;
    aim.settleTime = 0.0f;
    // Only the 20 degree pass needs this: at 2 degrees the inner cone already lets the lock
    // settle, while between the cones it must be past its duration.
    if (degrees > 5.0f) aim.elapsedMs = aim.durationMs + 1;  // the duration has passed
    aim.Update();
    aim.Update();
    EXPECT_EQ(aim.lockState, WeaponAim::kLockSensed);
    // The count gains 1 per update here. After two updates it stands at 2 with the lock still on;
    // the third update ends the lock, zeroes the count and restores the default duration.
    EXPECT_FLOAT_EQ(aim.settleTime, 2.0f);
    aim.Update();
    EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
    EXPECT_EQ(aim.lockDuration, WeaponAim::kDefaultDuration);
    EXPECT_EQ(aim.active, 0);
    EXPECT_EQ(aim.settleTime, 0.0f);
  }
}

TEST_F(WeaponAimTest, AHeldLockIsDroppedOnceItsCombatBitClears) {
  // A held lock takes its target from here. Without one set, StartHeldLock leaves the state idle,
  // as the lead time test shows.
  aim.secondTarget = enemy.handle;
  combatByte = WeaponAim::kCombatHeldAllowed;
  EXPECT_EQ(aim.Update(), WeaponAim::kRequestHeld);
  ASSERT_EQ(aim.lockState, WeaponAim::kLockHeld);
  EXPECT_EQ(aim.held, 1);
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockHeld);
  // The bit is read again on each update, so clearing it ends the lock on the next one without any
  // cone or settling.
  combatByte = 0;
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
}

TEST_F(WeaponAimTest, SuppressedRequestsOnlyAdvanceTheCounters) {
  world.suppressed = true;
  world.aimButton = true;
  world.frameStep = 3.0f;
  // The request is still reported while suppressed; it just starts no lock, so a caller cannot
  // take the return value as proof of one.
  EXPECT_EQ(aim.Update(), WeaponAim::kRequestSensed);
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
  // Frame steps count thirtieths of a second: 3 / 30 s is 100 ms. With clock word 2 the unscaled
  // 1.5 is used instead and adds 50 ms, which makes 150.
  EXPECT_EQ(aim.elapsedMs, 100u);
  EXPECT_EQ(aim.secondElapsedMs, 100u);
  world.clockWord = 2;
  world.unscaledFrame = 1.5f;
  aim.Update();
  EXPECT_EQ(aim.elapsedMs, 150u) << "clock word 2 counts unscaled time";
}

TEST_F(WeaponAimTest, HoldAimOffOrAMissingCameraCancels) {
  world.aimButton = true;
  world.controls[zyn::AimControl::kHoldAim] = false;
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
  // Dropping the override allows hold-aim again, so the second update is stopped by the missing
  // camera alone.
  world.controls.clear();
  world.hasView = false;
  aim.Update();
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
}

TEST_F(WeaponAimTest, ASensedLockNeedsAReadyWeaponAndASensibleThatAllowsIt) {
  world.weaponReady = false;
  EXPECT_FALSE(aim.StartSensedLock(10.0f, false));
  EXPECT_TRUE(aim.StartSensedLock(10.0f, true)) << "keep skips the weapon";
  world.weaponReady = true;
  // The refusal counts only when the aim rests on a live part that is not friendly, which is why
  // the same call succeeds once the hit turns friendly.
  world.refuseLock = true;
  zyn::AimResult onEnemy;
  onEnemy.hit = 1;
  onEnemy.hitKind = zyn::AimResult::kHitPart;
  world.results[1] = onEnemy;  // outside the aim-target mode the situation is element 1's
  world.hit.live = true;
  EXPECT_FALSE(aim.StartSensedLock(10.0f, false)) << "not friendly: the sensible refuses";
  world.hit.friendly = true;
  EXPECT_TRUE(aim.StartSensedLock(10.0f, false));
  world.sensed = nullptr;
  EXPECT_FALSE(aim.StartSensedLock(10.0f, false)) << "no sensed target";
}

TEST_F(WeaponAimTest, LockEndsAddTheLeadTimeToTheDuration) {
  // The last value scales the range: 4 x 0.5 is 2 seconds, added to the 500 ms duration for an end
  // at 2500.
  world.sensibles[&enemy] = {true, true, false, 0.0f, 0.5f};
  ASSERT_TRUE(aim.StartSensedLock(4.0f, false));
  EXPECT_EQ(aim.endMs, 500u + 2000u);
  aim.secondTarget = enemy.handle;
  aim.lockDuration = 1.0f;
  ASSERT_TRUE(aim.StartHeldLock(-1.0f));
  EXPECT_EQ(aim.durationMs, 1000u) << "the duration survives the reset";
  // A negative range stands for a lead of 100000 seconds, so the lock practically never runs out;
  // the sum still fits in 32 bits.
  EXPECT_EQ(aim.endMs, 1000u + 100000000u);
  aim.secondTarget = {0, 0};
  // The call returns true although no lock begins, so the state has to be read to know whether one
  // is running.
  ASSERT_TRUE(aim.StartHeldLock(7.0f));
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle) << "no held target, no lock";
  EXPECT_EQ(aim.endMs, 1000u) << "and no time past the duration";
}

TEST_F(WeaponAimTest, AKeepLockNeedsItsLoadoutAndTakesTheThirdTarget) {
  aim.thirdTarget = enemy.handle;
  EXPECT_FALSE(aim.StartKeepLock(2.0f, false));
  world.keepsLock = true;
  ASSERT_TRUE(aim.StartKeepLock(2.0f, false));
  EXPECT_EQ(aim.lockState, WeaponAim::kLockSensed);
  EXPECT_EQ(aim.target, enemy.handle);
  // The third target is used up by the lock: it moves into the target and is cleared, so a second
  // keep lock would need it set anew.
  EXPECT_FALSE(aim.thirdTarget.IsSet());
  EXPECT_EQ(aim.endMs, 500u + 2000u);
}

TEST_F(WeaponAimTest, TargetValidityFollowsTheInstanceAndTheEntryFlag) {
  aim.SetTarget(&entry);
  EXPECT_TRUE(aim.HasValidTarget());
  entry.flagged = false;
  EXPECT_FALSE(aim.HasValidTarget()) << "the entry's flag bit 0";
  entry.flagged = true;
  enemy.flags = zyn::Instance::kCorpse;
  EXPECT_FALSE(aim.HasValidTarget()) << "0x4000 fails the aim-target test";
  // Entry flag and instance flags are both good again, so the failure after the kill comes from
  // the dead instance only.
  enemy.flags = 0;
  world.Kill(enemy);
  EXPECT_FALSE(aim.HasValidTarget());
  aim.SetTarget(nullptr);
  EXPECT_FALSE(aim.target.IsSet());
  // No entry stands behind this handle and no live instance was registered for it, yet it passes,
  // because the liveness checks apply to targets set through an entry.
  aim.target = {9, 9};
  aim.targetSet = 1;
  EXPECT_TRUE(aim.HasValidTarget()) << "a target set by handle only needs a handle";
}

TEST_F(WeaponAimTest, ProgressStopsAtOne) {
  aim.durationMs = 400;
  aim.elapsedMs = 100;
  EXPECT_FLOAT_EQ(aim.GetLockProgress(), 0.25f);
  aim.elapsedMs = 900;
  EXPECT_EQ(aim.GetLockProgress(), 1.0f);
  // A zero duration counts as complete, so nothing is divided by it.
  aim.durationMs = 0;
  EXPECT_EQ(aim.GetLockProgress(), 1.0f);
}

TEST_F(WeaponAimTest, DistanceFalloffByTheSquaredLength) {
  world.tuning.falloffSwitch = 1;
  world.tuning.falloffNear = 10.0f;    // a = 100
  world.tuning.falloffFactor = 30.0f;  // b = 300
  world.tuning.falloffMinimum = 0.4f;
  struct Case {
    float length;
    float expected;
  };
  // Between a and b the scale falls linearly in the squared length: at 200 it is halfway from 100
  // to 300, so 1 - 0.5 x 0.6 = 0.7. Up to 100 it stays 1, and from 300 on it is the minimum.
  const Case cases[] = {
      {0.0f, 1.0f}, {10.0f, 1.0f}, {std::sqrt(200.0f), 0.7f}, {std::sqrt(300.0f), 0.4f}, {50.0f, 0.4f}};
  zyn::AimResult result;
  result.origin = {1.0f, 2.0f, 3.0f, 1.0f};
  for (const Case& c : cases) {
    result.endPoint = {1.0f + c.length, 2.0f, 3.0f, 1.0f};
    EXPECT_NEAR(aim.GetDistanceFalloff(result), c.expected, 1e-5f) << c.length;
  }
  // The result still holds the last row's length of 50, which gave 0.4, so each 1 from here on
  // comes from the condition just changed.
  world.tuning.falloffMinimum = 1.0f;
  EXPECT_EQ(aim.GetDistanceFalloff(result), 1.0f) << "1 - m <= 0";
  world.tuning.falloffMinimum = 0.4f;
  world.tuning.falloffFactor = 10.0f;
  EXPECT_EQ(aim.GetDistanceFalloff(result), 1.0f) << "a >= b";
  hero.flags = 0;
  world.tuning.falloffFactor = 30.0f;
  EXPECT_EQ(aim.GetDistanceFalloff(result), 1.0f) << "not a player";
}

TEST_F(WeaponAimTest, LeadTimeByRangeAndSensible) {
  struct Case {
    bool target;
    float range;
    bool raw;
    zyn::AimSensible sensible;
    float expected;
  };
  // Checked in order: no target gives 0, and a negative range gives the 100000 second lead
  // whatever the sensible says. Raw returns the range untouched. Otherwise a fixed time (0.75)
  // wins over the factor (5 x 2 = 10), and a sensible with its second value false leaves the range
  // as it is.
  const Case cases[] = {
      {false, 5.0f, false, {}, 0.0f},
      {true, -1.0f, false, {true, true, false, 0.0f, 2.0f}, 100000.0f},
      {true, 5.0f, false, {}, 5.0f},
      {true, 5.0f, true, {true, true, false, 0.0f, 2.0f}, 5.0f},
      {true, 5.0f, false, {true, true, true, 0.75f, 2.0f}, 0.75f},
      {true, 5.0f, false, {true, true, false, 0.0f, 2.0f}, 10.0f},
      {true, 5.0f, false, {true, false, false, 0.0f, 2.0f}, 5.0f},
  };
  for (const Case& c : cases) {
    world.sensibles[&enemy] = c.sensible;
    EXPECT_EQ(aim.GetLeadTime(c.target ? &enemy : nullptr, c.range, c.raw), c.expected);
  }
}

TEST_F(WeaponAimTest, TheLockHoldsWhileActiveOrBeforeItsRelease) {
  aim.SetTarget(&entry);
  aim.active = 0;
  aim.elapsedMs = 600;
  // The end itself no longer holds; 599 against 600 does. The active byte overrides the times, so
  // 900 still holds.
  aim.endMs = 600;
  EXPECT_FALSE(aim.IsLockHolding());
  aim.elapsedMs = 599;
  EXPECT_TRUE(aim.IsLockHolding());
  aim.elapsedMs = 900;
  aim.active = 1;
  EXPECT_TRUE(aim.IsLockHolding());
}

TEST_F(WeaponAimTest, TheSameLookAtTwiceSendsNothingTheSecondTime) {
  EXPECT_TRUE(aim.SetScriptedLookAt(&enemy, "door", false, true, 2.0f, true));
  EXPECT_EQ(world.EventNames(), std::vector<std::string>{"action_prompt_look"});
  EXPECT_EQ(aim.lookAt.flags & 3, 2);
  EXPECT_FALSE(aim.SetScriptedLookAt(&enemy, "door", false, true, 2.0f, true));
  EXPECT_EQ(world.events.size(), 1u);
  zyn::Instance other;
  // Another instance makes the look-at a new one, so the changed event goes out even though no
  // prompt does.
  world.Live(other, 7);
  EXPECT_TRUE(aim.SetScriptedLookAt(&other, "lever", true, false, 1.0f, true));
  EXPECT_EQ(world.EventNames().back(), "PlayerLookAt_Aim_LookAtScriptedInstanceChanged");
  EXPECT_EQ(world.events.size(), 2u) << "a suppressed prompt is not shown";
}

TEST_F(WeaponAimTest, ClearingTheLookAtCancelsALockOnItAndEndsThePrompt) {
  // The entry's instance is the enemy the look-at will name. That match is what makes clearing the
  // look-at cancel this lock too.
  aim.SetTarget(&entry);
  aim.lockState = WeaponAim::kLockSensed;
  combatByte = WeaponAim::kCombatLockRequested;
  aim.SetScriptedLookAt(&enemy, "door", true, true, 2.0f, false);
  // Planted in the upper half of the flags, to show that clearing wipes only the low four bits.
  aim.lookAt.flags |= 0x30;
  EXPECT_TRUE(aim.ClearScriptedLookAt());
  EXPECT_EQ(aim.lockState, WeaponAim::kLockIdle);
  EXPECT_EQ(combatByte, 0);
  EXPECT_EQ(aim.lookAt.flags, 0x30) << "bits 4-7 stay";
  EXPECT_EQ(world.EventNames().back(), "action_prompt_look_end");
  EXPECT_FALSE(aim.ClearScriptedLookAt());
}

}  // namespace weapon_aim_test
}  // namespace test_player
