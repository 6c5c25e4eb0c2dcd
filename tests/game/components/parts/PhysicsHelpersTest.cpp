// The gameplay physics helpers: ballistic arcs swept against the floor (hit, time, the
// degenerate limits and steps), throw aiming's trajectory answered by the sweep, body mass
// changes that keep the mass distribution, beams going out where the world blocks them, and
// the static ray's hit position.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/core/statics/Service.h"
#include "game/components/parts/BallisticArc.h"
#include "game/components/parts/Beams.h"
#include "game/components/parts/BodyMass.h"
#include "game/components/parts/StaticRayCast.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/families/thrown/ThrowParts.h"
#include "game/physics/families/thrown/ThrowSolve.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace zyn {
namespace physics_helpers_test {

// Falls from z = 10 with gravity -2 on z: z = 10 - t^2, so it meets the floor at t = sqrt(10).
BallisticRecord Drop(float limit) {
  BallisticRecord arc;
  arc.Set({0.0f, 0.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, -2.0f, limit);
  return arc;
}

TEST(BallisticArcTest, PositionAtAddsHalfGravityTimesTimeSquaredOnZ) {
  const Vector3 p = Drop(100.0f).PositionAt(3.0f);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
}

TEST(BallisticArcTest, TheSweepStopsAtTheFloorWithinTheStepThatCrossesIt) {
  ::test::RayWorld rays;
  RayHit hit = {};
  float time = -1.0f;
  ASSERT_TRUE(SweepBallisticArcWithTime(Drop(100.0f), &hit, 1.0f, &time));
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
  // The chord from t = 3 (z 1) to t = 4 (z -6) crosses z = 0 a seventh of the way along.
  EXPECT_NEAR(time, 3.0f + 1.0f / 7.0f, 1e-3f);
  EXPECT_NEAR(hit.point.x, time, 1e-3f);
  EXPECT_TRUE(SweepBallisticArc(Drop(100.0f), &hit, 1.0f));
}

TEST(BallisticArcTest, DegenerateLimitsAndStepsEndTheSweep) {
  ::test::RayWorld rays;
  RayHit hit = {};
  // No time: no hit, even for an arc that would go through the floor at once.
  BallisticRecord down;
  down.Set({0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -100.0f, 0.0f}, 0.0f, 0.0f);
  EXPECT_FALSE(SweepBallisticArc(down, &hit, 1.0f));
  // A limit that ends above the floor: no hit.
  EXPECT_FALSE(SweepBallisticArc(Drop(2.0f), &hit, 0.5f));
  // Steps that would never reach the limit: one straight cast to the limit's point.
  for (float step : {0.0f, -1.0f}) {
    float time = -1.0f;
    EXPECT_TRUE(SweepBallisticArcWithTime(Drop(100.0f), &hit, step, &time)) << step;
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f) << step;
    EXPECT_GE(time, 0.0f);
    EXPECT_LT(time, 100.0f);
  }
}

TEST(BallisticArcTest, ThrowSolvingAsksTheSweepWhereTheArcLands) {
  ::test::RayWorld rays;
  InstallBallisticThrowParts();
  ::test::InstanceWorld world;
  Instance& thrower = world.Add(3);
  thrower.position = {0.0f, 0.0f, 10.0f, 0.0f};
  // Limit 5000, step 10: the first step's chord from z 10 to z -90 meets the floor at x = 1.
  const Vector3 velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(ArcReachesTarget(thrower, {1.0f, 0.0f, 0.0f, 0.0f}, velocity, -2.0f, 0.5f));
  EXPECT_FALSE(ArcReachesTarget(thrower, {4.0f, 0.0f, 0.0f, 0.0f}, velocity, -2.0f, 0.5f));
  const Vector3 landed = ThrowPartsSlot().Get().SimulateTrajectory({thrower.position, velocity, -2.0f, 5000.0f}, 10);
  EXPECT_NEAR(landed.x, 1.0f, 1e-3f);
}

TEST(BodyMassTest, SettingTheMassScalesInertiaAlikeAndAZeroMassIsLeftAlone) {
  PhysicsBody body{};
  MassProperties start = {};
  start.SetSphere(4.0f, 1.0f);
  start.secondMass = 4.0f;
  body.SetMassProperties(start);
  SetBodyMass(body, 10.0f);
  EXPECT_FLOAT_EQ(body.mass, 10.0f);
  EXPECT_FLOAT_EQ(body.secondMass, 10.0f);
  EXPECT_FLOAT_EQ(body.inertia.m[1][1], 0.4f * 10.0f);
  EXPECT_FLOAT_EQ(body.inverseMass, 0.1f);

  SetBodyMass(body, 0.0f);  // no target
  SetBodyMass(body, -3.0f);
  EXPECT_FLOAT_EQ(body.mass, 10.0f);

  PhysicsBody massless{};
  massless.mass = 0.0f;
  SetBodyMass(massless, 5.0f);  // nothing to scale from: the ratio is not taken
  EXPECT_EQ(massless.mass, 0.0f);
}

TEST(BodyMassTest, InstancePositionAndVelocityComeFromTheBodyWhenThereIsOne) {
  ::test::InstanceWorld world;
  ConstructRigidbodyComponentArray();
  Instance& crate = world.Add(4);
  crate.position = {1.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_FLOAT_EQ(GetInstancePosition(crate).y, 2.0f);
  EXPECT_FLOAT_EQ(GetInstanceVelocity(crate).x, 0.0f);
  PhysicsBody body{};
  body.position = {7.0f, 8.0f, 9.0f, 0.0f};
  body.linearVelocity = {0.5f, 0.0f, 0.0f, 0.0f};
  CreateRigidbodyComponent(crate, nullptr)->body = &body;
  EXPECT_FLOAT_EQ(GetInstancePosition(crate).y, 8.0f);
  EXPECT_FLOAT_EQ(GetInstanceVelocity(crate).x, 0.5f);
  FindRigidbodyComponent(&crate)->body = nullptr;
  ConstructRigidbodyComponentArray();
}

/// Keeps the effects stopped, by instance and index; answers nothing else.
class StoppedEffects final : public EffectGameParts {
 public:
  bool FindWeapon(Instance&, ShotWeapon*) override { return false; }
  std::span<const std::byte> DamageRecord(Instance&, int32_t) override { return {}; }
  const WeaponRangeRecord* RangeRecord(Instance&) override { return nullptr; }
  bool IsOnline() override { return false; }
  int32_t Difficulty() override { return 1; }
  void StopEffect(Instance& instance, int32_t effect) override { stopped.push_back({&instance, effect}); }
  void TellWeaponOfHit(Instance&, const Vector3&, Instance*) override {}
  bool MayHitPrimitive(Instance&, Instance&, const CollisionPrimRef*) override { return true; }
  HitZone EvaluateHitZone(HealthComponent&, const DamageInfo&) override { return {}; }
  PrimitiveGroups GroupsOf(const CollisionPrimRef*) override { return {}; }
  size_t RayPrimitives(Instance&, const Vector3&, const Vector3&, const CollisionPrimRef*,
                       std::span<PrimitiveRayHit>) override {
    return 0;
  }
  bool IsFriendlyTeam(Instance&, Instance&) override { return false; }
  Instance* LocalPlayer() override { return nullptr; }

  struct Stop {
    Instance* instance;
    int32_t effect;
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stopped;
};

// The three active beams (1, 3 and 6) reaching through the floor towards a target below go out
// and stop their effects, the inactive ones are left alone; level towards a target beside them
// nothing blocks them and they stay on.
TEST(BeamsTest, ABeamTheWorldBlocksGoesOutAndStopsTheEffectOfItsIndex) {
  ::test::RayWorld rays;
  ::test::InstanceWorld world;
  Instance& emitter = world.Add(8);
  StoppedEffects effects;
  ScopedService<EffectGameParts> useEffects(EffectGamePartsSlot(), effects);
  std::array<Vector3, kBeamCount> points = {};
  for (uint32_t i = 0; i < kBeamCount; ++i) points[i] = {static_cast<float>(i), 0.0f, 5.0f, 0.0f};
  std::array<uint8_t, kBeamCount> active = {0, 1, 0, 1, 0, 0, 1, 0};

  const Vector3 below = {0.0f, 0.0f, 10.0f, 0.0f};  // the cast ends at z = -5
  UpdateBeams(active, emitter, points, below);
  EXPECT_EQ(active, (std::array<uint8_t, kBeamCount>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(effects.stopped, (std::vector<StoppedEffects::Stop>{{&emitter, 1}, {&emitter, 3}, {&emitter, 6}}));

  active = {0, 1, 0, 1, 0, 0, 1, 0};
  effects.stopped.clear();
  const Vector3 beside = {0.0f, -20.0f, 0.0f, 0.0f};  // level, above the floor
  UpdateBeams(active, emitter, points, beside);
  EXPECT_EQ(active, (std::array<uint8_t, kBeamCount>{0, 1, 0, 1, 0, 0, 1, 0}));
  EXPECT_TRUE(effects.stopped.empty());
}

// A ray down through the floor gives where it met it; one that stays above the floor meets
// nothing and leaves the answer alone.
TEST(StaticRayCastTest, ARayThroughTheFloorAnswersWhereItHitIt) {
  ::test::RayWorld rays;
  Vector3 at = {9.0f, 9.0f, 9.0f, 0.0f};
  ASSERT_TRUE(RayCastStatic({2.0f, 3.0f, 5.0f, 0.0f}, {2.0f, 3.0f, -5.0f, 0.0f}, &at));
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.y, 3.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);

  const Vector3 kept = at;
  EXPECT_FALSE(RayCastStatic({0.0f, 0.0f, 5.0f, 0.0f}, {10.0f, 0.0f, 1.0f, 0.0f}, &at));
  EXPECT_EQ(at.x, kept.x);
  EXPECT_EQ(at.z, kept.z);
}

}  // namespace physics_helpers_test
}  // namespace zyn
