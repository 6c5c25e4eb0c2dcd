// Rigid-body objects' joints from their definitions and overrides.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

using test::RigidBodyFamilyBuilder;
using test::RigidBodyScene;
using zyn::PhysicsJoint;
using zyn::RigidBodyJointOverride;
using zyn::Vector3;

// One accepted block comes first, then copies with a single thing spoiled, so a refusal can be
// pinned on that change. Type 11 is accepted with atoms 99 and 999, far outside the slots, so the
// range of atoms is not enforced for that type.
TEST(RigidBodyFamilyData, ReadsGoodDataAndRefusesEveryBadCount) {
  RigidBodyFamilyBuilder good;
  good.Joint({.type = 0, .atomA = -1, .atomB = 0}).Joint({.type = 11, .atomA = 99, .atomB = 999});
  // Each Override call adds a record, so joint 1 gets two: this disabled one and then one asking
  // for 7 iterations. The lookup has to go on past a disabled match instead of stopping there.
  good.Override(1).flags = RigidBodyJointOverride::kDisabled;
  good.Override(1).minIterations = 7;
  good.Engagement(5);
  zyn::RigidBodyFamilyView view;
  ASSERT_TRUE(zyn::ReadRigidBodyFamilyData(good.Build(), &view));
  EXPECT_EQ(view.JointCount(), 2u);
  RigidBodyJointOverride copy;
  const RigidBodyJointOverride* found = view.FindOverride(1, &copy);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->minIterations, 7);  // the disabled record before it is passed over
  // Joint 0 has no record at all, and the lookup answers null for it.
  EXPECT_EQ(view.FindOverride(0, &copy), nullptr);
  EXPECT_EQ(zyn::RigidBodyFamilyView::EngagementId(view.EngagementAt(0)), 5u);

  struct Case {
    const char* name;
    void (*spoil)(RigidBodyFamilyBuilder&);
  };
  // The bad values sit right at the edges. Atom -1 stands for the world, so -2 is the first index
  // below it; the slots run from 0 to 27, so 28 is the first past them; type 11 is accepted, so 12
  // is the first unknown type.
  const Case cases[] = {
      {"untagged", [](RigidBodyFamilyBuilder& b) { b.Head().head.tag = 0; }},
      {"another family", [](RigidBodyFamilyBuilder& b) { b.Head().head.familyId = 33; }},
      {"unknown joint type", [](RigidBodyFamilyBuilder& b) { b.Joint({.type = 12}); }},
      {"atom A below the world", [](RigidBodyFamilyBuilder& b) { b.Joint({.atomA = -2}); }},
      {"atom A past the slots", [](RigidBodyFamilyBuilder& b) { b.Joint({.atomA = 28}); }},
      {"atom B past the slots", [](RigidBodyFamilyBuilder& b) { b.Joint({.atomB = 28}); }},
      {"33 joints", [](RigidBodyFamilyBuilder& b) {
         for (int i = 0; i < 33; ++i) b.Joint({});
       }},
  };
  for (const Case& c : cases) {
    RigidBodyFamilyBuilder bad;
    c.spoil(bad);
    // A fresh view for each case: a failed read must leave it with no joints, not half filled from
    // the bad data.
    zyn::RigidBodyFamilyView untouched;
    EXPECT_FALSE(zyn::ReadRigidBodyFamilyData(bad.Build(), &untouched)) << c.name;
    EXPECT_EQ(untouched.JointCount(), 0u) << c.name;
  }
  // Short data, and arrays that run past it.
  const std::span<const std::byte> bytes = good.Build();
  // One byte less than the fixed header, then one byte less than the whole block, where the header
  // still fits but the arrays after it do not.
  EXPECT_FALSE(zyn::ReadRigidBodyFamilyData(bytes.first(sizeof(zyn::RigidBodyFamilyData) - 1), &view));
  EXPECT_FALSE(zyn::ReadRigidBodyFamilyData(bytes.first(bytes.size() - 1), &view));
  std::vector<std::byte> huge(bytes.begin(), bytes.end());
  // This offset lies 16 bytes below the 32-bit limit, so adding 16 or more to it in 32 bits wraps
  // round to a small number. The bounds check has to refuse it without being misled by such a
  // wrap.
  const uint32_t offset = 0xFFFFFFF0u;
  std::memcpy(huge.data() + offsetof(zyn::RigidBodyFamilyData, overrideOffset), &offset, 4);
  EXPECT_FALSE(zyn::ReadRigidBodyFamilyData(huge, &view));
}

TEST(RigidBodyJoints, AHingeWithoutOverrideHasNoLimitsNoMotorsAndTheDefaultSolverSettings) {
  RigidBodyFamilyBuilder data;
  data.Joint({.type = 0, .atomA = -1, .atomB = 0, .anchor = {1, 2, 3, 0}});
  RigidBodyScene scene(data, 1, Vector3{100, 0, 0, 0});
  ASSERT_TRUE(scene.ok);
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  PhysicsJoint* joint = scene.Joint(0);
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kHinge));
  // Atom A is -1, the world, which the joint holds as a null body. Body B is the body of atom 0.
  EXPECT_EQ(joint->bodyA, nullptr);
  EXPECT_EQ(joint->bodyB, &scene.Body(0));
  for (float softness : joint->rowSoftness) EXPECT_EQ(softness, 0.0f);
  // These are the values of a joint with no override record: softness 0, warm start 1 and 5
  // iterations. A record replaces them, even with zeros, as the planar joint in the override test
  // shows.
  EXPECT_EQ(joint->warmStartFactor, 1.0f);
  EXPECT_EQ(joint->iterationCount, 5);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_FALSE(joint->IsLimitEnabled(k));
    EXPECT_FALSE(joint->IsAxisFlagSet(k));
  }
  EXPECT_EQ(joint->flags & PhysicsJoint::kKeepColliding, 0u);
  Vector3 anchor;
  // The definition gives the anchor in the object's space. The object stands at x = 100, so (1, 2,
  // 3) comes out at (101, 2, 3) in the world.
  joint->GetAnchorBWorld(&anchor);
  EXPECT_NEAR(anchor.x, 101.0f, test::kTolerance);
  EXPECT_NEAR(anchor.y, 2.0f, test::kTolerance);
  EXPECT_NEAR(anchor.z, 3.0f, test::kTolerance);
  // The user record names the object and the index; the follow-up ran; nothing destroyed yet.
  const auto* user = static_cast<const zyn::RigidBodyJointUser*>(joint->user);
  EXPECT_EQ(user->object, &scene.Object());
  EXPECT_EQ(user->jointIndex, 0u);
  EXPECT_EQ(scene.parts.followedUp, std::vector<uint32_t>{0});
  EXPECT_EQ(scene.State().destroyedJoints, 0u);
}

TEST(RigidBodyJoints, TheFrameTurnsWithTheDefinitionsAnglesAndTheObject) {
  RigidBodyFamilyBuilder data;
  // A quarter turn about x puts the hinge axis (the frame's z) on y, or -y.
  data.Joint({.type = 0, .atomA = -1, .atomB = 0, .euler = {1.5707964f, 0, 0, 0}});
  RigidBodyScene scene(data, 1);
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  // Index 2 is the frame's z axis. The absolute value below accepts a turn in either direction,
  // since what matters is that the angle reached the frame.
  const Vector3 axis = scene.Joint(0)->AxisBWorld(2);
  EXPECT_NEAR(std::fabs(axis.y), 1.0f, test::kTolerance);
  EXPECT_NEAR(axis.z, 0.0f, test::kTolerance);
}

TEST(RigidBodyJoints, AnOverrideSetsLimitsMotorsSoftnessAndFlagsInTheKindsUnits) {
  RigidBodyFamilyBuilder data;
  data.Joint({.type = 0, .atomA = -1, .atomB = 0}).Joint({.type = 3, .atomA = 0, .atomB = 1});
  // Limits are stored as low and high pairs, so axis k uses entries 2k and 2k + 1. Motors are
  // pairs too: the speed, then the greatest force.
  RigidBodyJointOverride& hinge = data.Override(0);
  hinge.limits[0] = -30.0f, hinge.limits[1] = 45.0f;
  hinge.motors[0] = 30.0f;  // degrees per second
  hinge.motors[1] = 0.0f;   // unbounded
  hinge.flags = RigidBodyJointOverride::kLimitEnabled0 | RigidBodyJointOverride::kMotorEnabled0 |
                RigidBodyJointOverride::kCollideConnected | RigidBodyJointOverride::kLimitLookAhead;
  hinge.softnessA = 0.25f, hinge.softnessB = 0.5f;
  // Out of range on purpose: warm start is clamped to 0 to 1, so 3 becomes 1 here and the planar
  // joint's -1 becomes 0.
  hinge.warmStartFactor = 3.0f;
  hinge.minIterations = 9;
  hinge.limitSoundId = 77;
  RigidBodyJointOverride& planar = data.Override(1);
  planar.softnessA = 1.0f, planar.softnessB = 2.0f;
  planar.limits[0] = -5.0f, planar.limits[1] = 5.0f;  // linear: as they are
  // Entries 4 and 5 belong to axis 2, which turns on a planar joint, so these are degrees and get
  // converted, while axis 0 of the same joint keeps its plain -5 and 5.
  planar.limits[4] = -90.0f, planar.limits[5] = 90.0f;  // axis 2 angular
  planar.motors[0] = 3.0f, planar.motors[1] = 50.0f;
  planar.warmStartFactor = -1.0f;
  RigidBodyScene scene(data, 2);
  // Set before the joints are made, because the limit sound is offered during creation and its
  // acceptance decides whether kReportLimits is set.
  scene.parts.acceptSounds = true;
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());

  PhysicsJoint& h = *scene.Joint(0);
  float low, high;
  h.GetLimits(0, &low, &high);
  EXPECT_FLOAT_EQ(low, -30.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(high, 45.0f * 0.017453292f);
  EXPECT_TRUE(h.IsLimitEnabled(0));
  EXPECT_TRUE(h.IsAxisFlagSet(0));
  // 30 degrees per second over 30 frames is 1 degree per frame, or 0.017453292 radians, which is
  // then scaled by the joint's own factor2.
  EXPECT_FLOAT_EQ(h.motorSpeed[0], 0.017453292f * h.factor2);  // 30 degrees per second, per frame
  // A motor force of 0 in the record means no bound, so FLT_MAX goes in before the scaling by
  // factor1.
  EXPECT_EQ(h.motorMaxForce[0], FLT_MAX * h.factor1);
  // The two softness values are spread over the six rows by kind. A hinge gives A to rows 0 to 2
  // and B to rows 3 to 5; a planar joint gives A to rows 0, 3 and 4 and B to rows 1, 2 and 5.
  const float hingeRows[6] = {0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(h.rowSoftness[row], hingeRows[row]) << row;
  EXPECT_EQ(h.warmStartFactor, 1.0f);
  EXPECT_EQ(h.iterationCount, 9);
  EXPECT_NE(h.flags & PhysicsJoint::kKeepColliding, 0u);
  EXPECT_NE(h.flags & PhysicsJoint::kLimitLookAhead, 0u);
  EXPECT_NE(h.flags & PhysicsJoint::kReportLimits, 0u);  // the sound manager took the limit sound

  PhysicsJoint& p = *scene.Joint(1);
  EXPECT_EQ(p.kind, static_cast<uint8_t>(zyn::JointKind::kPlanar));
  EXPECT_EQ(p.bodyA, &scene.Body(0));
  const float planarRows[6] = {1, 2, 2, 1, 1, 2};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(p.rowSoftness[row], planarRows[row]) << row;
  p.GetLimits(0, &low, &high);
  EXPECT_FLOAT_EQ(high, 5.0f);
  p.GetLimits(2, &low, &high);
  EXPECT_FLOAT_EQ(high, 90.0f * 0.017453292f);
  // The planar joint's axis 0 is linear, so there is no change to radians: 3 units per second
  // becomes 0.1 per frame.
  EXPECT_FLOAT_EQ(p.motorSpeed[0], 3.0f * 0.033333335f * p.factor2);
  EXPECT_FLOAT_EQ(p.motorMaxForce[0], 50.0f * p.factor1);
  EXPECT_EQ(p.warmStartFactor, 0.0f);
  // The planar record names no iteration count, and its 0 is taken as it is instead of falling
  // back to 5.
  EXPECT_EQ(p.iterationCount, 0);
  EXPECT_EQ(p.flags & PhysicsJoint::kReportLimits, 0u);  // no limit sound named
}

TEST(RigidBodyJoints, SlotsStayEmptyForNothingTypesUnusableDrivesAndAtomsTheObjectLacks) {
  RigidBodyFamilyBuilder data;
  data.Joint({.type = 11, .atomA = -1, .atomB = 0})   // makes nothing
      .Joint({.type = 10, .atomA = -1, .atomB = 0})   // spline drive, but no splines
      .Joint({.type = 4, .atomA = -1, .atomB = 5})    // atom 5 of a two-atom object
      .Joint({.type = 4, .atomA = 3, .atomB = 0})
      .Joint({.type = 4, .atomA = 0, .atomB = 1});
  RigidBodyScene scene(data, 2);
  scene.splines.has[0] = false;
  // Counted before creation, so that the check at the end can show one joint more in the world for
  // five definitions.
  const uint32_t before = scene.multibody.World().JointCount();
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  // Slots follow the definitions' indices. The four that fail leave gaps, and the fifth still
  // lands in slot 4 instead of moving down.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scene.Joint(i), nullptr) << i;
  ASSERT_NE(scene.Joint(4), nullptr);
  EXPECT_EQ(scene.Joint(4)->kind, static_cast<uint8_t>(zyn::JointKind::kBall));
  EXPECT_EQ(scene.multibody.World().JointCount(), before + 1);  // the refused drive went back
}

TEST(RigidBodyJoints, AnObjectTakesAtMostItsAtomSlots) {
  RigidBodyFamilyBuilder data;
  RigidBodyScene scene(data, 2);
  // One more than the 28 slots. The entries may all name the same instance: the adoption of 28
  // below succeeds with them.
  zyn::Instance* many[29] = {};
  for (zyn::Instance*& atom : many) atom = &scene.AtomInstance(0);
  EXPECT_FALSE(scene.State().AdoptAtoms(many, 29));
  EXPECT_FALSE(scene.State().AdoptAtoms(many, -1));
  // A refused adoption, whether for too many or for a negative count, leaves the two atoms of the
  // scene in place.
  EXPECT_EQ(scene.State().atomCount, 2);
  EXPECT_EQ(scene.State().atoms[1], &scene.AtomInstance(1));
  EXPECT_TRUE(scene.State().AdoptAtoms(many, 28));
  EXPECT_EQ(scene.State().Atom(27), &scene.AtomInstance(0));
  // Index 28 is past the last slot, and the accessor answers null instead of reading beyond the
  // array.
  EXPECT_EQ(scene.State().Atom(28), nullptr);
}

TEST(RigidBodyJoints, AFullJointPoolLeavesTheSlotEmpty) {
  RigidBodyFamilyBuilder data;
  data.Joint({.type = 4, .atomA = -1, .atomB = 0});
  RigidBodyScene scene(data, 1);
  // Draining the pool until it answers null makes the next creation fail. The test holds these
  // joints itself, in no slot, so it has to hand each one back at the end.
  std::vector<PhysicsJoint*> taken;
  while (PhysicsJoint* joint = scene.multibody.World().AllocJoint()) taken.push_back(joint);
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  EXPECT_EQ(scene.Joint(0), nullptr);
  for (PhysicsJoint* joint : taken) scene.multibody.World().FreeJoint(joint);
}

TEST(RigidBodyJoints, FreeingAJointClearsItsSlotThroughTheRemovalCallback) {
  RigidBodyFamilyBuilder data;
  data.Joint({.type = 4, .atomA = -1, .atomB = 0});
  RigidBodyScene scene(data, 1);
  zyn::RigidBodyObject::CreateAllJoints(scene.Object());
  ASSERT_NE(scene.Joint(0), nullptr);
  // The joint is freed through the world, not through the object. The slot still becomes null, so
  // the object keeps no pointer to a joint that has gone back to the pool.
  scene.multibody.World().FreeJoint(scene.Joint(0));
  EXPECT_EQ(scene.Joint(0), nullptr);
}

}  // namespace
