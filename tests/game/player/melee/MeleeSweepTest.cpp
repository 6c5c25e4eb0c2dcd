// The sweep of a melee attack: its shape frame by frame (first, interpolated, last, equal
// interpolation frames, the gap widening), the tests of one candidate (distance band edges,
// heights, the outside window, the attacker itself, unsweepable and close targets), the hit
// memory's re-hit modes across sweep frames, and what a hit delivers.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "game/player/melee/MeleeSweep.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/melee/MeleeRig.h"

namespace melee_sweep_test {

// Puts candidates around an NPC attacker, sweeps, and reads back the hit count, the health left
// and what was noted about the hit. The shape tests call ComputeMeleeSweepShape by itself; the
// others go through SweepMeleeAttack or apply a hit directly, with a fake clock that decides about
// repeated hits. The attack record is changed in place through the rig's pointer, and the tables
// of sweep cases build a new rig for each row so that no damage or hit memory carries over. This
// factor turns the degrees used in the tests into radians.
constexpr float kDegree = 0.017453292f;

/// An NPC attacker at the origin facing -y (heading 0), with one sweeping attack: NPCs from 0
/// to 100 units, heights -50 to 50, angles -30 to 30 degrees, 10 damage.
struct SweepRig {
  // The source record is filled before Load, which writes it into the placed tables. From then on
  // attack points to the placed record, and a test changes the attack through that pointer, not
  // through the source.
  SweepRig() {
    packer::MeleeAttackSource source = packer::MeleeLeaf(10.0f, 0.0f, 200.0f);
    zyn::MeleeAttack& a = source.record;
    a.sweepEnabled = 1;
    // Three pairs of minimum and maximum: distance, height, then angle in degrees. Tests change
    // single entries by index, so firstShape[1] is the maximum distance and firstShape[4] and [5]
    // are the angle window.
    const float first[6] = {0.0f, 100.0f, -50.0f, 50.0f, -30.0f, 30.0f};
    std::copy(first, first + 6, a.firstShape);
    a.meleeMoveId = 17;
    m.Load({source});
    attack = m.Attack(0);
  }
  /// A candidate with 100 health, walked by the sweep, `distance` ahead and `degrees` to the side.
  zyn::Instance& Candidate(float distance, float degrees = 0.0f, float z = 0.0f) {
    zyn::Instance& c = m.rig.world.Add(next++);
    // Heading 0 points to -y, hence the sine for x and the negated cosine for y. A candidate at 60
    // units and 180 degrees lands at y = 60, behind the attacker.
    c.position = {distance * zyn::Sin(degrees * kDegree), -distance * zyn::Cos(degrees * kDegree), z, 0.0f};
    m.GiveHealth(c, 100);
    m.npcs.order.push_back(&c);
    return c;
  }
  // Reads through the pointer without a null test, so it needs an instance that was given health.
  static int32_t Health(zyn::Instance& c) { return zyn::FindHealthComponent(&c)->currentHealth; }

  test::MeleeRig m;
  test::FakeDamageServices services;
  zyn::MeleeAttack* attack = nullptr;
  // Ids count up from 50, clear of the rig's target with id 2; the player test takes 90 for
  // itself.
  uint32_t next = 50;
};

TEST(MeleeSweepShape, FramesOfTheInterpolation) {
  SweepRig r;
  zyn::MeleeAttack& a = *r.attack;
  const float last[6] = {10.0f, 200.0f, -10.0f, 90.0f, -60.0f, 90.0f};
  std::copy(last, last + 6, a.lastShape);
  a.interpolateShape = 1;
  a.firstInterpolationFrame = 4;
  a.lastInterpolationFrame = 8;
  struct Case {
    float progress;
    float maximum;      ///< NPC maximum distance
    float maximumAngle;  ///< degrees
  };
  // Up to frame 4 the first shape holds and from frame 8 the last one. Frame 6 is halfway: the
  // maximum distance is 100 + 0.5 * (200 - 100) = 150 and the maximum angle 30 + 0.5 * (90 - 30) =
  // 60.
  const Case cases[] = {{3.0f, 100.0f, 30.0f}, {4.0f, 100.0f, 30.0f}, {6.0f, 150.0f, 60.0f},
                        {8.0f, 200.0f, 90.0f}, {9.0f, 200.0f, 90.0f}};
  for (const Case& c : cases) {
    zyn::MeleeSweepShape shape;
    zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 0.0f, 0.0f, c.progress, &shape);
    EXPECT_FLOAT_EQ(shape.npcMaximum, c.maximum) << c.progress;
    EXPECT_NEAR(shape.maximumAngle, c.maximumAngle * kDegree, 1e-5f) << c.progress;
    EXPECT_FLOAT_EQ(shape.playerMaximum, shape.npcMaximum) << "players share the NPC band";
    EXPECT_NEAR(shape.direction.y, -1.0f, 1e-6f) << "the attacker's forward";
  }
  // Equal interpolation frames: their frame takes the last shape, never 0 / 0.
  a.firstInterpolationFrame = a.lastInterpolationFrame = 6;
  zyn::MeleeSweepShape shape;
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 5.0f, 0.0f, 6.0f, &shape);
  EXPECT_FLOAT_EQ(shape.npcMinimum, 10.0f);
  EXPECT_FLOAT_EQ(shape.npcMaximum, 200.0f);
  // One frame before the shared frame the first shape still holds, so the step from 100 to 200
  // happens exactly at frame 6.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 0.0f, 0.0f, 5.0f, &shape);
  EXPECT_FLOAT_EQ(shape.npcMaximum, 100.0f);

  // From here players have a band of their own. Frame 2 lies before the interpolation, so its
  // maximum is the first player value, 40, without blending.
  a.separatePlayerDistances = 1;
  a.firstPlayerDistances[1] = 40.0f;
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 0.0f, 0.0f, 2.0f, &shape);
  EXPECT_FLOAT_EQ(shape.playerMaximum, 40.0f);
  EXPECT_TRUE(shape.separatePlayers);
}

TEST(MeleeSweepShape, DirectionKinds) {
  SweepRig r;
  zyn::MeleeAttack& a = *r.attack;
  zyn::MeleeSweepShape shape;
  a.sweepDirectionKind = zyn::MeleeAttack::kSweepTowardTarget;
  // The target stands at x = 100 while the attacker faces -y, so a direction along +x can only
  // come from the target.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, r.m.target, 0.0f, 0.0f, 1.0f, &shape);
  EXPECT_NEAR(shape.direction.x, 1.0f, 1e-3f) << "towards the target at +x";
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 0.0f, 0.0f, 1.0f, &shape);
  EXPECT_NEAR(shape.direction.y, -1.0f, 1e-6f) << "no target: forward";
  // Unlike a missing target, these kinds do not fall back to forward: the direction is a zero
  // vector. The target is passed along to show that it is not used either.
  for (int32_t kind : {zyn::MeleeAttack::kSweepStick, 7}) {
    a.sweepDirectionKind = kind;  // the stick of a non-player, or no kind at all
    zyn::ComputeMeleeSweepShape(r.m.attacker, &a, r.m.target, 0.0f, 0.0f, 1.0f, &shape);
    EXPECT_FLOAT_EQ(shape.direction.LengthSquared(), 0.0f) << kind;
  }
}

TEST(MeleeSweepShape, WindowReachesBackOverTheSwing) {
  SweepRig r;
  zyn::MeleeAttack& a = *r.attack;
  // A narrow window that swings with the attacker: -5..5 degrees all along.
  a.firstShape[4] = a.lastShape[4] = -5.0f;
  // First and last shape share their angles, and their maximum distance after the next line, so
  // interpolation leaves the window at -5 to 5 and any change in the angles comes from the
  // widening.
  a.firstShape[5] = a.lastShape[5] = 5.0f;
  a.lastShape[1] = 100.0f;
  a.interpolateShape = 1;
  a.firstInterpolationFrame = 0;
  a.lastInterpolationFrame = 10;
  zyn::MeleeSweepShape shape;
  // The attacker faces heading 0; the last frame's direction had heading -40 degrees: the
  // previous window lies at -45..-35 seen from now, and the minimum reaches to its near edge.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 4.0f, -40.0f * kDegree, 5.0f, &shape);
  // The near edge is -40 + 5 = -35. Reaching that far covers the gap from -35 to -5 that the
  // attacker swung across between the two frames, without repeating the previous window itself.
  EXPECT_NEAR(shape.minimumAngle, -35.0f * kDegree, 1e-4f);
  EXPECT_NEAR(shape.maximumAngle, 5.0f * kDegree, 1e-5f);
  // Swung the other way: the maximum reaches back.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 4.0f, 40.0f * kDegree, 5.0f, &shape);
  // Now the near edge is 40 - 5 = 35, so the maximum moves and the minimum keeps its own value.
  EXPECT_NEAR(shape.minimumAngle, -5.0f * kDegree, 1e-5f);
  EXPECT_NEAR(shape.maximumAngle, 35.0f * kDegree, 1e-4f);
  // Overlapping windows (a swing of 6 degrees) leave no gap to reach over.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 4.0f, -6.0f * kDegree, 5.0f, &shape);
  // The previous window is -6 plus and minus 5, that is -11 to -1, which already overlaps -5 to 5.
  EXPECT_NEAR(shape.minimumAngle, -5.0f * kDegree, 1e-5f);
  // No previous frame: no widening.
  zyn::ComputeMeleeSweepShape(r.m.attacker, &a, nullptr, 0.0f, -40.0f * kDegree, 5.0f, &shape);
  EXPECT_NEAR(shape.maximumAngle, 5.0f * kDegree, 1e-5f);
}

TEST(MeleeSweep, CandidatesInsideAndOutsideTheArea) {
  struct Case {
    const char* what;
    float distance, degrees, z;
    bool hit;
  };
  const Case cases[] = {
      {"at the maximum distance", 100.0f, 0.0f, 0.0f, true},
      {"just beyond it", 100.01f, 0.0f, 0.0f, false},
      {"at the highest offset", 60.0f, 0.0f, 50.0f, true},
      {"above it", 60.0f, 0.0f, 50.5f, false},
      {"at the window's edge", 60.0f, 29.9f, 0.0f, true},
      {"beside the window", 60.0f, 31.0f, 0.0f, false},
      {"behind", 60.0f, 180.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SweepRig r;
    zyn::Instance& candidate = r.Candidate(c.distance, c.degrees, c.z);
    EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), c.hit ? 1u : 0u) << c.what;
    // A hit takes the attack's 10 damage from the 100 health that Candidate gives.
    EXPECT_EQ(SweepRig::Health(candidate), c.hit ? 90 : 100) << c.what;
  }
}

TEST(MeleeSweep, DistanceBandEdges) {
  struct Case {
    const char* what;
    float minimum, maximum, distance;
    bool hit;
  };
  // The minimum itself belongs to the band, so 20.0 is hit and 19.9 is not. No distance is below
  // 0, so a minimum of -5 lets everybody through, while a maximum of -1 lets nobody.
  const Case cases[] = {
      {"nearer than the minimum", 20.0f, 100.0f, 19.9f, false},
      {"at the minimum", 20.0f, 100.0f, 20.0f, true},
      {"a negative minimum turns nobody away", -5.0f, 100.0f, 1.0f, true},
      {"a negative maximum reaches nobody", -5.0f, -1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SweepRig r;
    r.attack->firstShape[0] = c.minimum;
    r.attack->firstShape[1] = c.maximum;
    r.Candidate(c.distance, 0.0f);
    EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), c.hit ? 1u : 0u) << c.what;
  }
}

TEST(MeleeSweep, OutsideWindowSweepsBehindNotAhead) {
  SweepRig r;
  // Turns the angle test round: 0 degrees lies within -30 to 30 and is now spared, while 180 lies
  // outside and is hit.
  r.attack->outsideAngleWindow = 1;
  zyn::Instance& ahead = r.Candidate(60.0f, 0.0f);
  zyn::Instance& behind = r.Candidate(60.0f, 180.0f);
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), 1u);
  EXPECT_EQ(SweepRig::Health(ahead), 100);
  EXPECT_EQ(SweepRig::Health(behind), 90);
}

TEST(MeleeSweep, NeverTheAttackerNorUnsweepables) {
  SweepRig r;
  // With health, a place in the order and a distance of 0, which the band from 0 to 100 contains,
  // the attacker could be hit like any candidate; only its being the attacker keeps it out.
  r.m.GiveHealth(*r.m.attacker, 100);
  r.m.npcs.order.push_back(r.m.attacker);
  zyn::Instance& guarded = r.Candidate(50.0f);
  // The guarded NPC shares the attacker's state control, so the value put into entry 548 below
  // applies to it.
  r.m.MakeNpc(guarded, r.m.control);
  zyn::StateControlValue unsweepable{};
  unsweepable.entryId = 548;
  unsweepable.type = zyn::StateControlValue::kBool;
  unsweepable.payload = 1;
  r.m.control->Entry(548).value = &unsweepable;
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), 0u);
  // The entry points to a local value. Clearing it also makes the guarded NPC sweepable again, so
  // the next sweep counts 2: that NPC and the new target.
  r.m.control->Entry(548).value = nullptr;

  zyn::Instance& target = r.Candidate(30.0f);
  r.m.npcs.targets[r.m.attacker] = &target;
  r.attack->closeTargetDistance = 40.0f;
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), 2u) << "the close target is skipped only with byte 178";
}

TEST(MeleeSweep, CloseTargetSkippedWithItsByte) {
  SweepRig s;
  s.attack->closeTargetDistance = 40.0f;
  s.attack->skipCloseTarget = 1;
  zyn::Instance& close = s.Candidate(30.0f);
  // Also nearer than the close distance of 40, but not the attacker's target, so the skip must not
  // apply to it.
  zyn::Instance& other = s.Candidate(35.0f);
  s.m.npcs.targets[s.m.attacker] = &close;
  EXPECT_EQ(zyn::SweepMeleeAttack(s.m.control, s.attack, 1.0f), 1u);
  EXPECT_EQ(SweepRig::Health(close), 100);
  EXPECT_EQ(SweepRig::Health(other), 90);
}

TEST(MeleeSweep, ReHitModesAcrossSweepFrames) {
  struct Case {
    int32_t mode;
    uint32_t secondFrameMs;
    int32_t health;
  };
  // Re-hit delay 15 frames (500 ms) from the first frame at 1000 ms.
  const Case cases[] = {{0, 2000, 90}, {2, 1400, 90}, {2, 1600, 80}, {1, 2000, 80}};
  for (const Case& c : cases) {
    SweepRig r;
    r.attack->rehitMode = c.mode;
    r.attack->rehitDelay = 15;
    zyn::Instance& victim = r.Candidate(50.0f);
    zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f);
    r.services.nowMs = c.secondFrameMs;
    zyn::SweepMeleeAttack(r.m.control, r.attack, 2.0f);
    // Mode 0 leaves the victim at 90 even a second later. Mode 2 waits for the delay to pass: 1400
    // is too early, 1600 is past 1000 + 500 and takes another 10. Mode 1 has hit again at 2000.
    EXPECT_EQ(SweepRig::Health(victim), c.health) << "mode " << c.mode << " at " << c.secondFrameMs;
  }
}

TEST(MeleeSweep, WhatAHitDelivers) {
  SweepRig r;
  r.attack->hitEvent = zyn::MakeEventId("evSweptTest");
  r.attack->damageMode = 3;
  r.attack->damageFlag6 = 1;
  zyn::Instance& victim = r.Candidate(50.0f);
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), 1u);
  const zyn::DamageInfo& damage = zyn::FindHealthComponent(&victim)->lastDamage;
  EXPECT_EQ(damage.amount, 10);
  EXPECT_EQ(damage.mode, 3u);
  EXPECT_EQ(damage.source, zyn::HandleOf(r.m.attacker));
  EXPECT_EQ(damage.responsible, zyn::HandleOf(r.m.attacker));
  EXPECT_EQ(zyn::DamagePartIndex(damage), -1);
  EXPECT_NE(damage.flags & zyn::melee_damage::kMelee, 0u);
  EXPECT_NE(damage.flags & zyn::melee_damage::kFromAttack, 0u);
  EXPECT_EQ(damage.flags & zyn::melee_damage::kNonLethal, 0u);
  // The move id 17 comes from the rig's constructor. A hit stores it in a variable of the victim,
  // not of the attacker.
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(victim, zyn::kMeleeMoveActiveId).GetInt(), 17);
  EXPECT_EQ(r.m.control->work.melee.hitDelivered, 1);
  // The victim is noted once under the attacker, and the second half of the pair is the damage
  // amount.
  ASSERT_EQ(r.m.npcs.victimsNoted[r.m.attacker].size(), 1u);
  EXPECT_EQ(r.m.npcs.victimsNoted[r.m.attacker][0].second, 10);

}

TEST(MeleeSweep, MarkingSweepDoesNoDamage) {
  SweepRig s;
  // The candidate still counts as swept and still enters the hit memory; only the damage is left
  // out.
  s.attack->sweepWithoutDamage = 1;
  zyn::Instance& marked = s.Candidate(50.0f);
  EXPECT_EQ(zyn::SweepMeleeAttack(s.m.control, s.attack, 1.0f), 1u);
  EXPECT_EQ(SweepRig::Health(marked), 100);
  EXPECT_EQ(s.m.npcs.states[s.m.attacker].hitMemory.Count(), 1u);
  s.attack->sweepEnabled = 0;
  EXPECT_EQ(zyn::SweepMeleeAttack(s.m.control, s.attack, 2.0f), 0u);
}

TEST(MeleeSweep, PlayersByThePlayerWindow) {
  SweepRig r;
  // The player list is global. It is emptied before the test, and again at the end because the
  // hero belongs to this test's rig and does not outlive it.
  zyn::GetPlayerList().Clear();
  test_player::PlayerRecordBytes record;
  zyn::Instance& hero = r.m.rig.world.Add(90, &zyn::PlayerMessage, &zyn::PlayerQuery);
  record.Attach(hero);
  ASSERT_NE(zyn::PlayerCreation(&hero), nullptr);
  // The same spot as the NPC 80 units ahead, so only the separate distance bands can treat the two
  // differently. She is not added to the NPC order and has to be reached as a player.
  hero.position = {0.0f, -80.0f, 0.0f, 0.0f};
  r.m.GiveHealth(hero, 100);
  zyn::Instance& npc = r.Candidate(80.0f);
  r.attack->separatePlayerDistances = 1;
  r.attack->firstPlayerDistances[0] = 0.0f;
  r.attack->firstPlayerDistances[1] = 50.0f;
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 1.0f), 1u) << "the NPC only: she stands beyond 50";
  EXPECT_EQ(SweepRig::Health(npc), 90);
  EXPECT_EQ(SweepRig::Health(hero), 100);
  // Her distance of 80 lay beyond the old maximum of 50 and is within 90.
  r.attack->firstPlayerDistances[1] = 90.0f;
  r.services.nowMs += 1000;
  EXPECT_EQ(zyn::SweepMeleeAttack(r.m.control, r.attack, 2.0f), 1u) << "she is inside; the NPC is remembered";
  EXPECT_EQ(SweepRig::Health(hero), 90);
  zyn::GetPlayerList().Clear();
}

TEST(MeleeHit, NonLethalUnlessLethalAtOneHealth) {
  SweepRig r;
  r.attack->nonLethalHit = 1;
  // Five times the victim's health, so without the non-lethal rule this hit would kill; the 1 left
  // over shows the limit at work.
  r.attack->damage = 500.0f;
  zyn::Instance& victim = r.Candidate(50.0f);
  EXPECT_TRUE(zyn::IsMeleeHitNonLethal(&victim, r.attack));
  zyn::ApplyMeleeAttackHit(r.m.control, r.m.attacker, &victim, r.attack);
  EXPECT_EQ(SweepRig::Health(victim), 1) << "health stops at 1";
  r.attack->lethalAtOneHealth = 1;
  r.services.nowMs += 1000;  // past the health's repeat-hit window
  // The answer depends on the victim's current health, not on the attack alone: the first hit left
  // it at exactly 1, so the same pair that gave true before now gives false.
  EXPECT_FALSE(zyn::IsMeleeHitNonLethal(&victim, r.attack));
  zyn::ApplyMeleeAttackHit(r.m.control, r.m.attacker, &victim, r.attack);
  EXPECT_LT(SweepRig::Health(victim), 1) << "a victim at exactly 1 health is killed";
  zyn::ApplyMeleeAttackHit(r.m.control, r.m.attacker, nullptr, r.attack);  // no victim: nothing
}

}  // namespace melee_sweep_test
