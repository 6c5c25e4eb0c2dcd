// Small scenes stepped as the game steps them (half frames, five sweeps) that show the
// simulation holds up: a long chain released level holds together and never gains energy, a
// stack of boxes stands, a small fast body stops on thin ground, a landed body rests within
// the contact slop, and a sleeping pile is quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/StaticItemFixture.h"

// A named namespace of its own: the unity build puts this file beside others with constants
// of the same names.
namespace scene_fidelity {
namespace {

using test::V;

constexpr zyn::CollisionFilter kCollidesWithAll{0xffff, 0, 0xffff, 0};
constexpr float kHalfFrame = 0.5f;
constexpr float kGroundThickness = 20.0f;
constexpr float kGroundHalf = 200.0f;
/// The step bench's small bodies: a box of 4 units and a sphere of radius 2, mass 1.
constexpr float kBoxSize = 4.0f;
constexpr float kSphereRadius = 2.0f;
/// A body falling from the top of the step bench's pile (58 units) lands at about 10.5 a frame.
constexpr float kLandingSpeed = 10.5f;
constexpr uint8_t kBodyClass = 3;

/// A body-less box 20 units thick whose top is the plane z = 0.
void MakeGroundBox(zyn::PhysicsWorld& world) {
  zyn::PhysicsShape* ground = world.AllocShape();
  ground->collisionEntry->filter = kCollidesWithAll;
  ground->SetBox(V(kGroundHalf, kGroundHalf, 0.5f * kGroundThickness), V(0, 0, -0.5f * kGroundThickness),
                 zyn::phys::Identity());
}

zyn::PhysicsBody* MakeSmallBody(zyn::PhysicsWorld& world, bool sphere, const zyn::Vector3& at) {
  zyn::PhysicsBody* body = test::MakeBox(world, 1.0f, V(kBoxSize, kBoxSize, kBoxSize), at);
  if (sphere) {
    zyn::MassProperties mass;
    mass.SetSphere(1.0f, kSphereRadius);
    body->SetMassProperties(mass);
    body->shapes->SetSphere(kSphereRadius, V(0, 0, 0));
  }
  body->shapes->collisionEntry->filter = kCollidesWithAll;
  body->shapes->SetCollisionClass(kBodyClass);
  return body;
}

/// Kinetic plus potential energy of the movable bodies, heights above `floor`.
double Energy(const zyn::PhysicsWorld& world, float floor) {
  const double g = world.gravity.Length();
  double energy = 0.0;
  for (const zyn::PhysicsBody* b = world.ActiveBodies(); b != nullptr; b = b->next) {
    if ((b->flags & zyn::PhysicsBody::kFixed) != 0) continue;
    zyn::Quaternion back = b->orientation;
    back.x = -back.x;
    back.y = -back.y;
    back.z = -back.z;
    const zyn::Vector3 w = zyn::QuaternionRotate(back, b->angularVelocity);
    const float lanes[3] = {w.x, w.y, w.z};
    for (int i = 0; i < 3; ++i) energy += 0.5 * lanes[i] * lanes[i] / b->inverseInertia.m[i][i];
    energy += 0.5 * b->mass * b->linearVelocity.LengthSquared() + b->mass * g * (b->position.z - floor);
  }
  return energy;
}

/// A chain of `links` boxes on ball joints from a fixed body at the origin, laid out level
/// along +x: released, it falls through the vertical and whips.
std::vector<zyn::PhysicsBody*> MakeLevelChain(zyn::PhysicsWorld& world, uint32_t links) {
  zyn::PhysicsBody* previous = test::MakeFixed(world, V(0, 0, 0));
  std::vector<zyn::PhysicsBody*> chain;
  for (uint32_t i = 0; i < links; ++i) {
    const zyn::Vector3 at = V(test::kLinkSpacing * static_cast<float>(i + 1), 0, 0);
    zyn::PhysicsBody* link = test::MakeBox(world, 1.0f, zyn::phys::Scale(V(0.4f, 0.4f, 0.4f), test::kLinkSpacing), at);
    link->canSleep = 0;
    const zyn::Vector3 pivot = zyn::phys::Scale(zyn::phys::Add(previous->position, link->position), 0.5f);
    world.AllocJoint()->SetAnchor(previous, link, pivot);
    chain.push_back(link);
    previous = link;
  }
  return chain;
}

TEST(SceneFidelityTest, AChainOfTwentyFourLinksReleasedLevelHoldsTogetherAndNeverGainsEnergy) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  constexpr uint32_t kLinks = 24;
  const std::vector<zyn::PhysicsBody*> chain = MakeLevelChain(f.world, kLinks);
  // Energy above the chain hanging straight down (a little stretched): the start is the
  // energy the swing has to spend, and the allowance below is a share of it.
  const float floor = -test::kLinkSpacing * 1.1f * static_cast<float>(kLinks + 1);
  const double start = Energy(f.world, floor);
  // The solve and the integration round each step differently; a millionth of the energy a
  // step is more than either can add, a gain from the joints snapping back far less.
  const double allowance = 1e-6 * start;
  double highest = start;
  float lowest = 0.0f;
  float widestGap = 0.0f;
  // Half frames as the game steps them, the first of each frame not its last.
  for (int step = 1; step <= 600; ++step) {
    f.world.Step(kHalfFrame, step % 2 == 1);
    highest = std::max(highest, Energy(f.world, floor));
    lowest = std::min(lowest, chain.back()->position.z);
    widestGap = std::max(widestGap, test::WorstJointGap(f.world));
    ASSERT_LE(highest, start + allowance * step) << "step " << step;
  }
  // The chain did swing down: its free end fell below the chain's length.
  EXPECT_LT(lowest, -test::kLinkSpacing * static_cast<float>(kLinks));
  // Where the whip spins links at the speed guard's limit they part for a few steps, never by
  // a link's length; the chain then closes up again.
  EXPECT_LT(widestGap, test::kLinkSpacing);
  EXPECT_LT(test::WorstJointGap(f.world), 0.01f * test::kLinkSpacing);
}

/// How a stack's boxes are set down: the gap over the box below, and each box shifted
/// sideways (alternately along x and y) and turned about the vertical by a little.
struct StackCase {
  const char* name;
  float gap;
  float shift;
  float turn;
};

/// count of the step bench's boxes stacked on the ground box as the case sets them down.
std::vector<zyn::PhysicsBody*> MakeBoxStack(zyn::PhysicsWorld& world, uint32_t count, const StackCase& c) {
  std::vector<zyn::PhysicsBody*> stack;
  for (uint32_t i = 0; i < count; ++i) {
    const float z = 0.5f * kBoxSize + (kBoxSize + c.gap) * static_cast<float>(i);
    const float x = static_cast<float>(i % 2) * c.shift, y = static_cast<float>((i / 2) % 2) * c.shift;
    zyn::PhysicsBody* box = MakeSmallBody(world, false, V(x, y, z));
    box->orientation = zyn::Quaternion::FromAxisAngle(V(0, 0, 1), c.turn * static_cast<float>(i));
    box->SyncShapes();
    stack.push_back(box);
  }
  return stack;
}

/// Where the stack's top box ends and how far the most tipped box ever leaned (1 - the z
/// part of its up axis), after ten seconds of half frames.
struct StackRun {
  zyn::Vector3 start;
  zyn::Vector3 end;
  float worstLean;
};

StackRun RunBoxStack(uint32_t count, const StackCase& c, uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  MakeGroundBox(f.world);
  const std::vector<zyn::PhysicsBody*> stack = MakeBoxStack(f.world, count, c);
  StackRun run{stack.back()->position, {}, 0.0f};
  for (int step = 0; step < 600; ++step) {
    f.world.Step(kHalfFrame, step % 2 == 0);
    for (const zyn::PhysicsBody* box : stack) {
      const zyn::Quaternion& q = box->orientation;
      run.worstLean = std::max(run.worstLean, 2.0f * (q.x * q.x + q.y * q.y));
    }
  }
  run.end = stack.back()->position;
  return run;
}

TEST(SceneFidelityTest, AStackOfTenBoxesStandsForTenSecondsAtAnyWorkerCount) {
  // The stack settles into the slop, then it must stand, not lean over like a free column.
  // Set down a hair apart, the boxes land one after the other (the gap gives no contact
  // until they touch) and the landings shake the stack.
  constexpr uint32_t kBoxes = 10;
  const StackCase cases[] = {
      {"set down touching", 0.0f, 0.0f, 0.0f},
      {"touching, each shifted and turned a little", 0.0f, 0.05f, 0.05f},
      {"set down a hair apart", 0.01f, 0.0f, 0.0f},
  };
  for (const StackCase& c : cases) {
    const StackRun inline0 = RunBoxStack(kBoxes, c, 0);
    // The top box stays over its start; each face under it may settle into the slop.
    const float drift = std::hypot(inline0.end.x - inline0.start.x, inline0.end.y - inline0.start.y);
    EXPECT_LT(drift, 0.05f * kBoxSize) << c.name;
    EXPECT_LE(inline0.start.z - inline0.end.z, kBoxes * test::WorldFixture().world.contactSlop) << c.name;
    EXPECT_LT(inline0.worstLean, 1e-3f) << c.name;
    const StackRun workers = RunBoxStack(kBoxes, c, 3);
    EXPECT_EQ(std::memcmp(&workers.end, &inline0.end, sizeof(float) * 3), 0) << c.name;
    EXPECT_EQ(workers.worstLean, inline0.worstLean) << c.name;
  }
}

/// A stack of boxes set down one way, and how tall.
struct StackHeightCase {
  StackCase setDown;
  uint32_t boxes;
};

TEST(SceneFidelityTest, TallAndShiftedStacksStandForTenSeconds) {
  // Each stack can stand: every box's centre lies over the box under it. Set down a hair
  // apart, the boxes must meet across the gap at once rather than each landing a step after
  // the one below; shifted, the faces must not rock the stack over.
  const StackHeightCase cases[] = {
      {{"set down a hair apart", 0.01f, 0.0f, 0.0f}, 8},
      {{"set down a hair apart", 0.01f, 0.0f, 0.0f}, 10},
      {{"set down a hair apart", 0.01f, 0.0f, 0.0f}, 12},
      {{"each shifted a little", 0.0f, 0.2f, 0.0f}, 8},
      {{"each shifted a little", 0.0f, 0.2f, 0.0f}, 12},
      {{"each shifted a little, a hair apart", 0.01f, 0.2f, 0.0f}, 12},
      {{"each shifted two fifths of its half width", 0.0f, 0.8f, 0.0f}, 4},
      {{"set down touching", 0.0f, 0.0f, 0.0f}, 16},
      {{"set down touching", 0.0f, 0.0f, 0.0f}, 20},
      {{"set down touching", 0.0f, 0.0f, 0.0f}, 24},
      {{"each shifted a little, a hair apart", 0.01f, 0.2f, 0.0f}, 16},
      {{"each shifted a little", 0.0f, 0.2f, 0.0f}, 16},
      {{"each shifted a fifth of its half width", 0.0f, 0.4f, 0.0f}, 12},
      {{"each shifted a little and turned", 0.0f, 0.2f, 0.05f}, 12},
  };
  const float slop = test::WorldFixture().world.contactSlop;
  for (const StackHeightCase& c : cases) {
    const StackRun run = RunBoxStack(c.boxes, c.setDown, 0);
    const float drift = std::hypot(run.end.x - run.start.x, run.end.y - run.start.y);
    EXPECT_LT(drift, 0.25f * kBoxSize) << c.setDown.name << ", " << c.boxes << " boxes";
    EXPECT_LE(run.start.z - run.end.z, static_cast<float>(c.boxes) * slop) << c.setDown.name << ", " << c.boxes << " boxes";
  }
}

struct FastBodyCase {
  const char* name;
  bool sphere;
  bool mesh;  ///< a one-sided triangle floor instead of the ground box
  float speed;
};

TEST(SceneFidelityTest, ASmallFastBodyStopsOnThinGround) {
  const FastBodyCase cases[] = {
      {"box on the ground box", false, false, kLandingSpeed},
      {"sphere on the ground box", true, false, kLandingSpeed},
      {"box on the mesh", false, true, kLandingSpeed},
      {"sphere on the mesh", true, true, kLandingSpeed},
      {"box at three times the speed", false, false, 3.0f * kLandingSpeed},
      {"sphere at three times the speed", true, false, 3.0f * kLandingSpeed},
      {"box on the mesh at three times the speed", false, true, 3.0f * kLandingSpeed},
      {"sphere on the mesh at three times the speed", true, true, 3.0f * kLandingSpeed},
  };
  packer::StaticMeshSource source;
  source.vertices = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  source.triangles = {{{0, 1, 2}, 0, 0xff}, {{0, 2, 3}, 0, 0xff}};
  for (const FastBodyCase& c : cases) {
    test::StaticItemFixture floor(source);
    test::WorldFixture f;
    f.world.SetGravity(test::kGameGravity);
    if (c.mesh) {
      ASSERT_TRUE(f.world.Collision().AddStaticItem(floor.item));
    } else {
      MakeGroundBox(f.world);
    }
    // Starting a little over two steps above the surface, at the speed of the case.
    zyn::PhysicsBody* body = MakeSmallBody(f.world, c.sphere, V(0.3f, -0.2f, 2.0f + 2.3f * c.speed * kHalfFrame));
    body->SetLinearVelocity(V(0, 0, -c.speed));
    float lowest = body->position.z;
    for (int step = 0; step < 120; ++step) {
      f.world.Step(kHalfFrame, false);
      lowest = std::min(lowest, body->position.z);
    }
    // The centre never passes the surface, and the body ends resting on it.
    EXPECT_GT(lowest, 0.0f) << c.name;
    EXPECT_GT(body->position.z, 0.5f * kBoxSize - f.world.contactSlop - 0.1f) << c.name;
    EXPECT_LT(body->linearVelocity.Length(), 0.1f) << c.name;
  }
}

TEST(SceneFidelityTest, ALandedBodyRestsWithinTheContactSlop) {
  for (const bool sphere : {false, true}) {
    test::WorldFixture f;
    f.world.SetGravity(test::kGameGravity);
    MakeGroundBox(f.world);
    zyn::PhysicsBody* body = MakeSmallBody(f.world, sphere, V(0, 0, 30.0f));
    for (int step = 0; step < 300; ++step) f.world.Step(kHalfFrame, false);
    // Both shapes reach 2 units below their centre. The rows push out only what lies beyond
    // the slop, and the landing step's fall is pushed back before it: a resting body keeps
    // no more than the slop.
    const float depth = 0.5f * kBoxSize - body->position.z;
    EXPECT_GT(depth, 0.0f) << sphere;
    EXPECT_LE(depth, f.world.contactSlop) << sphere;
  }
}

TEST(SceneFidelityTest, ABoxLandingFlatTakesNoSpinFromTheOrderOfItsCorners) {
  // The face's four point rows are solved together: swept corner by corner, five sweeps
  // leave the first corner a larger share and the box a spin.
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  MakeGroundBox(f.world);
  zyn::PhysicsBody* box = MakeSmallBody(f.world, false, V(0, 0, 0.5f * kBoxSize));
  box->SetLinearVelocity(V(0, 0, -1.0f));
  for (int step = 0; step < 10; ++step) {
    f.world.Step(kHalfFrame, false);
    EXPECT_LT(box->angularVelocity.Length(), 1e-4f) << "step " << step;
  }
}

TEST(SceneFidelityTest, ABoxSetDownALittleTiltedSettlesFlat) {
  // A box tilted 3 degrees set down with one edge on the ground, or on a box resting there:
  // it must come down on its whole face and stay there, not rest on an edge or walk off.
  for (const bool onBox : {false, true}) {
    for (const float tilt : {0.05f, -0.05f}) {
      test::WorldFixture f;
      f.world.SetGravity(test::kGameGravity);
      MakeGroundBox(f.world);
      const zyn::PhysicsBody* below = onBox ? MakeSmallBody(f.world, false, V(0, 0, 0.5f * kBoxSize)) : nullptr;
      const float base = onBox ? kBoxSize : 0.0f;
      // The lowest edge of the tilted box touches the face under it.
      const float reach = 0.5f * kBoxSize * (std::cos(tilt) + std::fabs(std::sin(tilt)));
      zyn::PhysicsBody* box = MakeSmallBody(f.world, false, V(0, 0, base + reach));
      box->orientation = zyn::Quaternion::FromAxisAngle(V(1, 0, 0), tilt);
      box->SyncShapes();
      for (int step = 0; step < 300; ++step) f.world.Step(kHalfFrame, false);
      const float upright =
          1.0f - 2.0f * (box->orientation.x * box->orientation.x + box->orientation.y * box->orientation.y);
      EXPECT_GT(upright, 0.9999f) << onBox << " " << tilt;
      EXPECT_LT(std::hypot(box->position.x, box->position.y), 0.05f * kBoxSize) << onBox << " " << tilt;
      EXPECT_LT(box->angularVelocity.Length(), 1e-3f) << onBox << " " << tilt;
      if (below != nullptr) {
        EXPECT_LT(std::hypot(below->position.x, below->position.y), 0.05f * kBoxSize) << tilt;
      }
    }
  }
}

TEST(SceneFidelityTest, ABoxFallingPastAnotherAHairAwayIsNotHeldBack) {
  // Side faces a hair apart make contacts that only keep the boxes from closing in; nothing
  // touches, so nothing rubs: the box falls past as fast as its twin far away.
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  MakeGroundBox(f.world);
  MakeSmallBody(f.world, false, V(0, 0, 0.5f * kBoxSize));
  zyn::PhysicsBody* beside = MakeSmallBody(f.world, false, V(kBoxSize + 0.05f, 0, 1.5f * kBoxSize));
  zyn::PhysicsBody* alone = MakeSmallBody(f.world, false, V(10.0f * kBoxSize, 0, 1.5f * kBoxSize));
  // Four half frames: both fall about 2.4, still clear of the ground.
  for (int step = 0; step < 4; ++step) f.world.Step(kHalfFrame, step % 2 == 0);
  ASSERT_LT(alone->position.z, 1.5f * kBoxSize - 1.0f);
  EXPECT_NEAR(beside->position.z, alone->position.z, 1e-4f);
  EXPECT_NEAR(beside->linearVelocity.z, alone->linearVelocity.z, 1e-4f);
}

TEST(SceneFidelityTest, ABoxSunkTiltedWithinTheSlopComesLevel) {
  // Both edges of the box's bottom face lie within the contact slop, one deeper than the
  // other: the face may rest sunk, but not tilted, or a stack on it leans.
  for (const float tilt : {0.15f, -0.15f}) {
    test::WorldFixture f;
    f.world.SetGravity(test::kGameGravity);
    MakeGroundBox(f.world);
    const float deepest = 0.8f * f.world.contactSlop;
    const float reach = 0.5f * kBoxSize * (std::cos(tilt) + std::fabs(std::sin(tilt)));
    zyn::PhysicsBody* box = MakeSmallBody(f.world, false, V(0, 0, reach - deepest));
    box->orientation = zyn::Quaternion::FromAxisAngle(V(1, 0, 0), tilt);
    box->SyncShapes();
    for (int step = 0; step < 120; ++step) f.world.Step(kHalfFrame, false);
    const zyn::Quaternion& q = box->orientation;
    const float upright = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // Level within the tolerance the position pass leaves (2% of the slop across the face).
    EXPECT_GT(upright, std::cos(0.02f * f.world.contactSlop / kBoxSize)) << tilt;
    EXPECT_LT(box->angularVelocity.Length(), 1e-3f) << tilt;
    EXPECT_LT(std::hypot(box->position.x, box->position.y), 0.05f * kBoxSize) << tilt;
  }
}

uint32_t g_contactMessages = 0;

bool CountContactMessages(zyn::ContactPoint*, uint32_t) {
  ++g_contactMessages;
  return true;
}

TEST(SceneFidelityTest, ASleepingPileSendsNoContactMessages) {
  g_contactMessages = 0;
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  f.world.SetPairContactHandler(0, kBodyClass, &CountContactMessages);
  f.world.SetPairContactHandler(kBodyClass, kBodyClass, &CountContactMessages);
  MakeGroundBox(f.world);
  std::vector<zyn::PhysicsBody*> pile;
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i % 3) * 4.5f, z = 2.5f + 5.0f * static_cast<float>(i / 3);
    pile.push_back(MakeSmallBody(f.world, false, V(x, 0.3f * static_cast<float>(i), z)));
  }
  int step = 0;
  const auto allAsleep = [&] { return std::all_of(pile.begin(), pile.end(), [](auto* b) { return b->IsAsleep(); }); };
  for (; step < 2000 && !allAsleep(); ++step) f.world.Step(kHalfFrame, false);
  ASSERT_TRUE(allAsleep()) << "the pile never fell asleep";
  EXPECT_GT(g_contactMessages, 0u) << "the pile touched while it settled";
  g_contactMessages = 0;
  for (int quiet = 0; quiet < 100; ++quiet) f.world.Step(kHalfFrame, false);
  EXPECT_EQ(g_contactMessages, 0u);
  EXPECT_TRUE(allAsleep());
}

}  // namespace
}  // namespace scene_fidelity
