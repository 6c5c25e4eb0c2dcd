// Thrown-object data, steering and homing towards a target, the target's velocity and
// bouncing off surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/thrown/ThrownFlight.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"

namespace {

using test::ExpectNear;
using zyn::Vector3;

// Writes a record out as raw bytes and reads it back, after two inputs that must be refused: one a
// byte too short and one with a damaged tag.
TEST(ThrownObjectFamilyData, ReadsTheTaggedRecordAndRefusesShortOrUntaggedData) {
  zyn::ThrownObjectFamilyData stored = test::ThrownData();
  stored.head.leading = zyn::ThrownObjectFamilyData::kExplodeOnLanding;
  stored.kind = 7;
  stored.maxBounces = -2;
  stored.setA = {1, 2, 3, 4};
  stored.setBMinimumSpeed = 5;
  // A marker in the float that lies within set B's fields. If set B were read as four neighbouring
  // floats, as set A is laid out, 99 would turn up in place of the 8.
  stored.unused76 = 99;
  stored.setBRestGravity = 8;
  stored.landAnim = 12;
  std::vector<std::byte> bytes(sizeof(stored));
  std::memcpy(bytes.data(), &stored, sizeof(stored));

  zyn::ThrownObjectFamilyData read = test::ThrownData();
  // A value the stored record doesn't have (it holds 7), so a refused read that still wrote
  // something would show.
  read.kind = 55;
  const char* why = nullptr;
  EXPECT_FALSE(zyn::ReadThrownObjectFamilyData(std::span(bytes).first(sizeof(stored) - 1), &read, &why));
  EXPECT_STREQ(why, "thrown-object data: fewer bytes than a record");
  EXPECT_EQ(read.kind, 55);  // untouched
  std::vector<std::byte> untagged = bytes;
  // This byte belongs to the tag, which follows the leading flag word; the length stays right, so
  // only the tag check can refuse.
  untagged[4] = std::byte{0};
  EXPECT_FALSE(zyn::ReadThrownObjectFamilyData(untagged, &read, &why));
  EXPECT_STREQ(why, "thrown-object data: no family tag");
  EXPECT_EQ(read.kind, 55);

  ASSERT_TRUE(zyn::ReadThrownObjectFamilyData(bytes, &read, &why));
  EXPECT_EQ(read.Flags(), zyn::ThrownObjectFamilyData::kExplodeOnLanding);
  EXPECT_EQ(read.kind, 7);
  EXPECT_EQ(read.maxBounces, -2);
  EXPECT_EQ(read.landAnim, 12);
  EXPECT_EQ(read.Bounce(false).restGravity, 4.0f);
  EXPECT_EQ(read.Bounce(true).minimumSpeed, 5.0f);
  EXPECT_EQ(read.Bounce(true).restGravity, 8.0f);  // the float between the sets is not one of them
}

// `toTarget` is relative to the flyer, not a position in the world; the test adds the flyer's own
// position to it.
struct SteerCase {
  const char* name;
  Vector3 velocity;
  Vector3 toTarget;
  float strength;
  Vector3 acceleration;
};

// Steering works across the flight direction. For velocity (10, 0, 0) and offset (100, 50, 0), the
// distance along the flight is 100 and the need is 10 * 10 / 100 = 1. A strength of 2 leaves that
// at 1, while 0.5 caps it. A target behind has no such curve and takes the full strength. At speed
// 0.5 the result is the offset times the strength: (200, 100, 0).
TEST(SteerFlyerToTarget, TurnsAtMostByTheStrengthAndNeedsNoMoreThanTheCurve) {
  const SteerCase cases[] = {
      {"capped across", {10, 0, 0, 0}, {100, 50, 0, 0}, 0.5f, {0, 0.5f, 0, 0}},
      {"v^2 / along is enough", {10, 0, 0, 0}, {100, 50, 0, 0}, 2.0f, {0, 1.0f, 0, 0}},
      {"target behind turns at full strength", {10, 0, 0, 0}, {-100, 10, 0, 0}, 2.0f, {0, 2.0f, 0, 0}},
      {"slow flyer gets the plain offset", {0.5f, 0, 0, 0}, {100, 50, 0, 0}, 2.0f, {200, 100, 0, 0}},
      {"straight ahead needs nothing", {10, 0, 0, 0}, {100, 0, 0, 0}, 2.0f, {0, 0, 0, 0}},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::ThrownScene scene;
    zyn::FamilyState* state = nullptr;
    zyn::Instance& flyer = scene.AddThrown(10, &state);
    zyn::Instance& target = scene.AddOther(11);
    // Away from the origin on purpose, so that steering by the target's position and not by the
    // offset would give wrong numbers.
    flyer.position = {5, 5, 5, 0};
    // The target is found through its bone 0, not its instance position, which is why the next
    // test gets a refusal before it sets this entry.
    scene.placement.bones[&target] = {5 + c.toTarget.x, 5 + c.toTarget.y, 5 + c.toTarget.z, 0};
    state->targetHandle = target.handle;
    state->homingStrength = c.strength;
    scene.parts.motion[&flyer].velocity = c.velocity;
    ASSERT_TRUE(zyn::SteerFlyerToTarget(flyer));
    // The fast normalisation is good to about 1/4096.
    ExpectNear(scene.parts.motion[&flyer].acceleration, c.acceleration, 1e-3f * (1.0f + c.acceleration.Length()));
  }
}

// Three refusals in turn, each with the earlier cause removed: no handle, a live target without a
// bone position, and a handle whose id doesn't match its slot.
TEST(SteerFlyerToTarget, WithoutALiveTargetOrSegmentNothingChanges) {
  test::ThrownScene scene;
  zyn::FamilyState* state = nullptr;
  zyn::Instance& flyer = scene.AddThrown(10, &state);
  zyn::Instance& target = scene.AddOther(11);
  // Not zero, so a refusal can't be put down to homing being switched off.
  state->homingStrength = 1.0f;
  scene.parts.motion[&flyer] = {{10, 0, 0, 0}, {1, 2, 3, 0}};
  EXPECT_FALSE(zyn::SteerFlyerToTarget(flyer));  // no target
  state->targetHandle = target.handle;
  EXPECT_FALSE(zyn::SteerFlyerToTarget(flyer));  // no segment position
  // The right slot with another id, as when a slot has been given to a new instance. The bone
  // position is set as well, so only the id comparison is left to refuse it.
  state->targetHandle = {target.handle.slotIndex, target.handle.uniqueId + 1};
  scene.placement.bones[&target] = {100, 0, 0, 0};
  EXPECT_FALSE(zyn::SteerFlyerToTarget(flyer));  // stale
  // A tolerance of 0: a refused call must leave the acceleration exactly as it was.
  ExpectNear(scene.parts.motion[&flyer].acceleration, {1, 2, 3, 0}, 0.0f);
}

// The placement double answers false when asked for a body's velocity, so the (1, 2, 3) expected
// here can only come from the rigid body.
TEST(GetTargetVelocity, ABodysVelocityElseAPlayersMovementElseNone) {
  test::MultibodyScene bodies;
  test::CollisionSetBuilder builder;
  zyn::Instance& ball = bodies.AddInstance(builder.Sphere({.mass = 5, .radius = 1}).Build());
  ASSERT_TRUE(bodies.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
  test::FakeThrownPlacement placement;
  zyn::ScopedService<zyn::InstancePlacementParts> use(zyn::InstancePlacementPartsSlot(), placement);
  zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&ball);
  ASSERT_TRUE(rigid != nullptr && rigid->body != nullptr);
  rigid->body->SetLinearVelocity({1, 2, 3, 0});
  Vector3 v = {};
  ASSERT_TRUE(zyn::GetTargetVelocity(&ball, &v));
  ExpectNear(v, {1, 2, 3, 0}, 0.0f);

  zyn::Instance& player = bodies.instances.Add(300);
  placement.playerVelocity[&player] = {4, 5, 0, 0};
  // The double already has a velocity for this instance; only the missing player flag makes the
  // call fail.
  EXPECT_FALSE(zyn::GetTargetVelocity(&player, &v));  // not flagged a player
  player.flags |= zyn::Instance::kPlayerFlag;
  ASSERT_TRUE(zyn::GetTargetVelocity(&player, &v));
  ExpectNear(v, {4, 5, 0, 0}, 0.0f);
  EXPECT_FALSE(zyn::GetTargetVelocity(nullptr, &v));
}

// At rest the push is the unit direction: (0, 30, 40) has length 50 and gives (0, 0.6, 0.8). In
// motion only the part across the velocity is pushed, scaled by twice the cosine: for (10, 10, 0)
// against a flight along x that is 2 * 0.707 * 0.707 = 1 along y. A negative cosine, a target
// behind, gives nothing.
TEST(ApplyHomingForce, PushesAcrossTheVelocityOnlyWhileTheTargetIsAhead) {
  struct Case {
    const char* name;
    Vector3 velocity;
    Vector3 toTarget;
    Vector3 force;  // per unit of mass x strength
  };
  const float s = 1.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"at rest: straight at the target", {0, 0, 0, 0}, {0, 30, 40, 0}, {0, 0.6f, 0.8f, 0}},
      // d = (s, s, 0), v = x: c = s, v x (d x v) = (0, s, 0), times 2c.
      {"moving: across, by twice the cosine", {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 2 * s * s, 0, 0}},
      {"target behind: no push", {10, 0, 0, 0}, {-10, 10, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MultibodyScene bodies;
    test::CollisionSetBuilder builder;
    zyn::Instance& missile = bodies.AddInstance(builder.Sphere({.mass = 5, .radius = 1}).Build());
    ASSERT_TRUE(bodies.client.CreateBody(missile, 0, nullptr, nullptr, 0.0f));
    zyn::Instance& target = bodies.instances.Add(300);
    test::FakeThrownPlacement placement;
    zyn::ScopedService<zyn::InstancePlacementParts> use(zyn::InstancePlacementPartsSlot(), placement);
    // The offset is used directly as the target's position, which is right only while the missile
    // stands at the origin.
    placement.bones[&target] = c.toTarget;
    // This scene's instances come without a family state, which AddThrown would have provided, and
    // homing reads the target and the strength from it.
    auto* state = new zyn::FamilyState;
    zyn::GetOrCreateUserDataComponent(missile).Push(state);
    state->targetHandle = target.handle;
    state->homingStrength = 3.0f;
    zyn::PhysicsBody& body = *zyn::FindRigidbodyComponent(&missile)->body;
    body.Wake();
    body.SetLinearVelocity(c.velocity);
    // The push adds to what the body already carries, so the test measures the change and not the
    // total.
    const Vector3 before = body.userForce;
    zyn::ApplyHomingForce(missile);
    // Expected forces are per unit of mass times strength; 3 is the homing strength set above.
    const float scale = body.mass * 3.0f;
    const Vector3 pushed = {body.userForce.x - before.x, body.userForce.y - before.y, body.userForce.z - before.z, 0};
    ExpectNear(pushed, {c.force.x * scale, c.force.y * scale, c.force.z * scale, 0}, 2e-3f * scale);

    state->homingStrength = 0.0f;  // switched off
    // The force of the first call is still on the body, as no step runs in between. Switched-off
    // homing must neither add to it nor clear it.
    const Vector3 held = body.userForce;
    zyn::ApplyHomingForce(missile);
    ExpectNear(body.userForce, held, 0.0f);
  }
}

// Follows one object through a steep slope, two floor bounces and a refused third. The reflection
// is v - (1 + restitution) * (v . n) * n, with a restitution of 0.5 here.
TEST(BounceOffSurface, ReflectsWithRestitutionAndCountsOnlyFloorLikeBounces) {
  test::ThrownScene scene;
  zyn::FamilyState* state = nullptr;
  zyn::Instance& grenade = scene.AddThrown(10, &state);
  scene.data.maxBounces = 2;
  // In order: minimum speed 1, speed cap 100, restitution 0.5 and rest gravity -2. Nothing here is
  // slow or fast enough to meet the first two limits.
  scene.data.setA = {1.0f, 100.0f, 0.5f, -2.0f};
  const float slope = 50.0f * 3.14159265f / 180.0f;
  const Vector3 slopeNormal = {std::sin(slope), 0, std::cos(slope), 0};

  // The 7 in the fourth lane is a marker, to show that setting the new gravity writes z without
  // wiping w.
  scene.parts.motion[&grenade] = {{0, 0, -10, 0}, {0, 0, -3, 7}};
  ASSERT_TRUE(zyn::BounceOffSurface(grenade, slopeNormal, false));
  // The speed along the normal: -10 * cos 50 = -6.43. With the factor 1.5 the object leaves at
  // about x = 7.39 and z = -3.80, still moving down the slope.
  const float k = -10.0f * slopeNormal.z;
  ExpectNear(scene.parts.motion[&grenade].velocity,
             {-1.5f * k * slopeNormal.x, 0, -10.0f - 1.5f * k * slopeNormal.z, 0}, 1e-4f);
  EXPECT_EQ(state->bounceCount, 0);  // a 50-degree slope is a wall
  const Vector3 acceleration = scene.parts.motion[&grenade].acceleration;
  EXPECT_EQ(acceleration.z, -2.0f);
  EXPECT_EQ(acceleration.w, 7.0f);  // the fourth lane is kept
  // The rest gravity is applied to the acceleration at once and also remembered in the state.
  EXPECT_EQ(state->restGravity, -2.0f);

  for (int bounce = 1; bounce <= 2; ++bounce) {
    // Set anew each time, since the bounce before has changed it. On level ground -10 turns into
    // -10 + 1.5 * 10 = 5, and the 3 along the floor is kept, as there is no friction in the
    // formula.
    scene.parts.motion[&grenade].velocity = {3, 0, -10, 0};
    ASSERT_TRUE(zyn::BounceOffSurface(grenade, {0, 0, 1, 0}, false));
    ExpectNear(scene.parts.motion[&grenade].velocity, {3, 0, 5, 0}, 1e-5f);
    EXPECT_EQ(state->bounceCount, bounce);
  }
  scene.parts.motion[&grenade].velocity = {3, 0, -10, 0};
  // Both of the allowed bounces are used up, so the call reports failure and leaves the velocity
  // for the caller to deal with.
  EXPECT_FALSE(zyn::BounceOffSurface(grenade, {0, 0, 1, 0}, false));  // no bounces left
  ExpectNear(scene.parts.motion[&grenade].velocity, {3, 0, -10, 0}, 0.0f);
}

// The last argument picks the parameter set: false takes set A, true set B. The two sets differ so
// much here that using the wrong one would show at once.
TEST(BounceOffSurface, ASlowObjectKeepsItsMotionAndAFastApproachIsCappedWithSetB) {
  test::ThrownScene scene;
  zyn::FamilyState* state = nullptr;
  zyn::Instance& grenade = scene.AddThrown(10, &state);
  scene.data.maxBounces = 5;
  scene.data.setA = {100.0f, 100.0f, 0.5f, -2.0f};  // set A: everything here is too slow
  scene.data.setBMinimumSpeed = 1.0f;
  scene.data.setBSpeedCap = 3.0f;  // an approach faster than 3^2 = 9 is capped at speed 3
  scene.data.setBRestitution = 1.0f;
  scene.data.setBRestGravity = -1.0f;

  scene.parts.motion[&grenade] = {{0, 0, -10, 0}, {0, 0, -3, 0}};
  // Speed 10 is under set A's minimum of 100. The call still succeeds, but nothing is reflected or
  // counted, so true does not mean that a bounce took place.
  ASSERT_TRUE(zyn::BounceOffSurface(grenade, {0, 0, 1, 0}, false));
  ExpectNear(scene.parts.motion[&grenade].velocity, {0, 0, -10, 0}, 0.0f);
  EXPECT_EQ(state->bounceCount, 0);

  // The velocity is still (0, 0, -10), as the call before left it alone. The approach of 10 is
  // above 9 and is cut to 3, and a restitution of 1 sends it back at the full 3.
  ASSERT_TRUE(zyn::BounceOffSurface(grenade, {0, 0, 1, 0}, true));
  ExpectNear(scene.parts.motion[&grenade].velocity, {0, 0, 3, 0}, 1e-5f);
  EXPECT_EQ(scene.parts.motion[&grenade].acceleration.z, -1.0f);

  scene.parts.motion[&grenade].velocity = {0, 0, -8, 0};  // 8 is below 9: not capped
  ASSERT_TRUE(zyn::BounceOffSurface(grenade, {0, 0, 1, 0}, true));
  ExpectNear(scene.parts.motion[&grenade].velocity, {0, 0, 8, 0}, 1e-5f);
}

}  // namespace
