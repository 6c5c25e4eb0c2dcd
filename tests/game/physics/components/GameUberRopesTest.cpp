// The game's uber ropes: a rope between two sections' markers is a rope simulation made from
// the definition's settings block, a rope joint taut at the ends' distance and a renderable;
// the composite's joint pass steps it between the anchors (straight once they are 1.05 rest
// lengths apart) and draws it along its ends; destroying the joint takes all three.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RopeRenderable.h"
#include "tests/game/physics/components/UberCompositeScene.h"

namespace {

// A hanging rope: segments of 2, gravity 1, ten sweeps.
zyn::RopeVisualSettings HangingRopeSettings() {
  // Fields not named below stay zero. The segment length of 2 against ends about 20.4 apart gives
  // the rope inner particles that can sag.
  zyn::RopeVisualSettings settings = {};
  settings.errorReduction = 0.2f;
  settings.damping = 0.1f;
  settings.gravity = 1.0f;
  settings.iterations = 10;
  settings.massPerLength = 1.0f;
  settings.segmentLength = 2.0f;
  settings.restTime = 30;
  settings.restSpeed = 0.01f;
  settings.segmentRatio = 1.0f;
  settings.massFalloff = 1.0f;
  return settings;
}

// Only addresses are compared and the argument is never dereferenced, so it may point to a
// simulation that has already been destroyed.
bool IsListedRope(const zyn::RopeSim* rope) {
  for (const zyn::RopeSim* each = zyn::RopeSim::Head(); each != nullptr; each = each->Next())
    if (each == rope) return true;
  return false;
}

// The settings must be in the shared definition before a test calls Add, since the rope is made
// from them then. Top and base are declared below the constructor but exist before its body runs,
// so they can be hung there.
struct GameUberRopesTest : test::UberCompositeScene {
  GameUberRopesTest() {
    scene.parts.markerCount = 8;  // the shared rope's ends are markers 4 and 6
    // The rope's settings are a plain record at a fixed offset inside the definition's byte block,
    // hence the copy by bytes.
    const zyn::RopeVisualSettings settings = HangingRopeSettings();
    std::memcpy(zyn::uber_fixture::Data().joints[zyn::uber_fixture::kRope].settings +
                    zyn::kRopeDescriptionSettingsOffset,
                &settings, sizeof settings);
    // The section numbers must match the definition's ends: section 0 becomes the joint's body A
    // and section 2 its body B.
    HangSection(top, 0);
    HangSection(base, 2);
  }
  // The result of Find is dereferenced, so call this only after Add has made the rope.
  const zyn::UberJointEntry& Rope() { return *composite->joints.Find(zyn::uber_fixture::kRope); }
  // Not to be used when the settings were refused, because the entry then has a joint but a null
  // rope.
  zyn::RopeSim& Simulation() { return *static_cast<zyn::RopeSim*>(Rope().parts.rope); }

  zyn::Instance& top = scene.Object(test::V(0, 0, 12));
  zyn::Instance& base = scene.Object(test::V(0, 0, 8));
};

TEST_F(GameUberRopesTest, ARopeIsASimulationAJointAndARenderable) {
  ASSERT_TRUE(composite->joints.Add(*composite, zyn::uber_fixture::kRope));
  const zyn::UberRope& parts = Rope().parts;
  ASSERT_NE(parts.rope, nullptr);
  ASSERT_NE(parts.joint, nullptr);
  ASSERT_NE(parts.renderable, nullptr);
  const auto* joint = static_cast<const zyn::PhysicsJoint*>(parts.joint);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kRope));
  EXPECT_EQ(joint->bodyA, zyn::FindRigidbodyComponent(&top)->body);
  EXPECT_EQ(joint->bodyB, zyn::FindRigidbodyComponent(&base)->body);
  // From section 0's marker 4 at (40, 0, 12) to section 2's marker 6 at (60, 0, 8).
  const float span = std::sqrt(20.0f * 20.0f + 4.0f * 4.0f);
  // The joint's parameter 4 is its length. The ends differ by 20 in x and 4 in z, so it is
  // sqrt(416), about 20.396.
  EXPECT_NEAR(joint->jointParams[4], span, 1e-4f) << "taut at the ends' distance";
  EXPECT_FALSE(zyn::BodiesJoined(joint->bodyA, joint->bodyB)) << "sections on a rope still collide";
  EXPECT_GT(Simulation().ParticleCount(), 2);
  EXPECT_FLOAT_EQ(Simulation().Particle(0).position.x, 40.0f);
  EXPECT_TRUE(IsListedRope(&Simulation()));
}

TEST_F(GameUberRopesTest, ThePassStepsTheRopeBetweenItsAnchorsAndDrawsItAlongItsEnds) {
  ASSERT_TRUE(composite->joints.Add(*composite, zyn::uber_fixture::kRope));
  zyn::RopeSim& rope = Simulation();
  // With more than two particles this index lies strictly between the held ends, so the particle
  // is free to move.
  const int32_t middle = rope.ParticleCount() / 2;
  // The height is taken before the first pass, as the mark the sag is measured from.
  const float laidZ = rope.Particle(middle).position.z;
  for (int frame = 0; frame < 10; ++frame) composite->joints.RunPass(*composite);
  EXPECT_LT(rope.Particle(middle).position.z, laidZ - 0.1f) << "between held ends it sags";
  EXPECT_FLOAT_EQ(rope.Particle(0).position.x, 40.0f) << "its ends follow the anchors";
  EXPECT_FLOAT_EQ(rope.Particle(rope.ParticleCount() - 1).position.x, 60.0f);
  const auto* renderable = static_cast<const zyn::RopeRenderable*>(Rope().parts.renderable);
  EXPECT_FLOAT_EQ(renderable->ends[0].x, 40.0f);
  EXPECT_FLOAT_EQ(renderable->ends[1].x, 60.0f);
  EXPECT_EQ(renderable->visible, 1);
  // Each pass commits the renderable once, so ten frames leave ten commits.
  EXPECT_EQ(renderable->commits, 10);

  // Anchors drawn 1.05 rest lengths apart: the rope lies straight between them that frame.
  zyn::FindRigidbodyComponent(&base)->body->position.x += 2.0f;
  // Base has moved 2 along x, so the ends are now sqrt(22 * 22 + 4 * 4) = 22.36 apart, about 1.1
  // times the distance at which the rope was made and past the 1.05 limit.
  composite->joints.RunPass(*composite);
  const zyn::Vector3 first = rope.Particle(0).position;
  const zyn::Vector3 last = rope.Particle(rope.ParticleCount() - 1).position;
  EXPECT_FLOAT_EQ(last.x, 62.0f);
  // On a straight rope the particles are evenly spaced, so a particle's share of the way is its
  // index over the last index. With 11 particles, say, the middle one is 5 / 10 along, and between
  // z 12 and z 8 it lies at 10.
  const float along = static_cast<float>(middle) / static_cast<float>(rope.ParticleCount() - 1);
  EXPECT_NEAR(rope.Particle(middle).position.z, first.z + (last.z - first.z) * along, 1e-4f);
}

TEST_F(GameUberRopesTest, ANewLengthReachesTheJointNeverBelowItsLeastAndIsSharedAmongTheSegments) {
  ASSERT_TRUE(composite->joints.Add(*composite, zyn::uber_fixture::kRope));
  const auto* joint = static_cast<const zyn::PhysicsJoint*>(Rope().parts.joint);
  const float count = static_cast<float>(Simulation().ParticleCount());
  struct Case {
    float length, drawn, held;
  };
  // Only the joint's length has a floor: 0.0005 is held at 0.001, while the simulation takes its
  // drawn length of 0.00045 as given.
  for (const Case& c : {Case{12.0f, 10.8f, 12.0f}, Case{0.0005f, 0.00045f, 0.001f}}) {
    SCOPED_TRACE(c.length);
    parts.SetRopeLength(Rope().parts, c.length, c.drawn);
    EXPECT_FLOAT_EQ(joint->jointParams[4], c.held);
    EXPECT_FLOAT_EQ(Simulation().TotalLength(), c.drawn);
    // The drawn length is divided by the number of particles, not by the gaps between them: with
    // 12 particles 10.8 would give 0.9 each.
    EXPECT_FLOAT_EQ(Simulation().Particle(0).restLength, c.drawn / count);
  }
  // A copy is emptied, so the composite's own entry keeps its pointers and can still be destroyed
  // properly.
  zyn::UberRope jointless = Rope().parts;
  jointless.joint = nullptr;
  jointless.rope = nullptr;
  parts.SetRopeLength(jointless, 1.0f, 0.9f);  // nothing to set
}

TEST_F(GameUberRopesTest, DestroyingTheRopeTakesItsSimulationJointAndRenderable) {
  ASSERT_TRUE(composite->joints.Add(*composite, zyn::uber_fixture::kRope));
  // The address is taken while the entry exists; after Destroy it serves only for the search of
  // the list.
  const zyn::RopeSim* rope = &Simulation();
  composite->joints.Destroy(*composite, zyn::uber_fixture::kRope);
  EXPECT_FALSE(IsListedRope(rope));
  EXPECT_EQ(scene.WorldJoints(), 0u);
}

TEST_F(GameUberRopesTest, UnusableSettingsMakeTheJointAlone) {
  // This overwrites the settings the fixture's constructor wrote, and has to come before Add to
  // have any effect.
  std::memset(zyn::uber_fixture::Data().joints[zyn::uber_fixture::kRope].settings, 0,
              sizeof(zyn::UberJointDefinition::settings));
  ASSERT_TRUE(composite->joints.Add(*composite, zyn::uber_fixture::kRope)) << "made: its joint exists";
  EXPECT_EQ(Rope().parts.rope, nullptr);
  EXPECT_EQ(Rope().parts.renderable, nullptr) << "nothing to draw";
  EXPECT_NE(Rope().parts.joint, nullptr);
  composite->joints.RunPass(*composite);  // a rope without a simulation is passed over
}

}  // namespace
