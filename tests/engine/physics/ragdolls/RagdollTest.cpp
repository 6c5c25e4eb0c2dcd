// Ragdolls: the description check, activation on the skeleton fixture, bones, joints, driven
// bones and pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/ragdolls/RagdollActivation.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/engine/physics/ragdolls/RagdollFixtures.h"

namespace {

using test::V;

struct RagdollTest : ::testing::Test {
  // Declared before the host, which owns the ragdoll, so the ragdoll is destroyed while its world
  // still exists.
  test::WorldFixture f;
  test::FakeRagdollHost host{&f.world};
  test::RagdollDescBuilder builder;

  // Desc() refreshes the bone pointer and count on every call, so bones added since the last
  // activation are included.
  bool Activate() { return zyn::ActivateRagdoll(host, builder.Desc(), false); }
  // Usable only after an activation that succeeded; before that the host holds no ragdoll.
  zyn::Ragdoll& Doll() { return *host.ragdoll; }
};

TEST(RagdollDescCheck, CountsParentsSegmentsAndValues) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*mutate)(test::RagdollDescBuilder&);
    bool ok;
  };
  // Body() leaves four bones, so the first one added gets index 4: parent 4 is the bone itself and
  // parent 5 comes later. Segments run from 0 to 5, which makes 6 the first one out of range. The
  // loops that start at 4 end with 24 and 25 bones in all, on either side of the limit.
  const Case cases[] = {
      {"the usual body", [](test::RagdollDescBuilder&) {}, true},
      {"24 bones", [](test::RagdollDescBuilder& b) { for (int i = 4; i < 24; ++i) b.Bone(0, 1, i - 1); }, true},
      {"25 bones", [](test::RagdollDescBuilder& b) { for (int i = 4; i < 25; ++i) b.Bone(0, 1, i - 1); }, false},
      {"a later parent", [](test::RagdollDescBuilder& b) { b.Bone(0, 1, 5); }, false},
      {"its own parent", [](test::RagdollDescBuilder& b) { b.Bone(0, 1, 4); }, false},
      {"parent -2", [](test::RagdollDescBuilder& b) { b.Bone(0, 1, -2); }, false},
      {"start past the skeleton", [](test::RagdollDescBuilder& b) { b.Bone(6, 1, 0); }, false},
      {"negative start", [](test::RagdollDescBuilder& b) { b.Bone(-1, 1, 0); }, false},
      {"end past the skeleton", [](test::RagdollDescBuilder& b) { b.Bone(0, 300, 0); }, false},
      {"negative end: the start's", [](test::RagdollDescBuilder& b) { b.Bone(2, -1, 0); }, true},
      {"override past the skeleton",
       [](test::RagdollDescBuilder& b) { b.Bone(0, 1, 0).overrideStartSegment = 6; }, false},
      {"mass 0", [](test::RagdollDescBuilder& b) { b.Bone(0, 1, 0).mass = 0.0f; }, false},
      {"NaN offset", [](test::RagdollDescBuilder& b) { b.Bone(0, 1, 0).offsetA[1] = NAN; }, false},
      {"NaN spring", [](test::RagdollDescBuilder& b) {
         zyn::RagdollBoneDesc& bone = b.Bone(0, 1, 0);
         bone.hasSpring = 1;
         // The value is infinity, so this case shows that a number which is not finite is refused
         // even when it is not NaN.
         bone.spring[17] = INFINITY;
       }, false},
      {"infinite mass scale", [](test::RagdollDescBuilder& b) { b.Desc().massScale = INFINITY; }, false},
  };
  for (const Case& c : cases) {
    test::RagdollDescBuilder b;
    b.Body();
    c.mutate(b);
    const char* why = nullptr;
    EXPECT_EQ(zyn::ValidateRagdollDesc(b.Desc(), test::kSkeletonParts, &why), c.ok) << c.what;
    // The reason stays null exactly when the description passes.
    EXPECT_EQ(why == nullptr, c.ok) << c.what;
  }
  test::RagdollDescBuilder b;
  b.Body();
  // Works on a copy, because Desc() would set the bone pointer again. The count stays 4 with no
  // array behind it, and the call must also cope with a null place for the reason.
  zyn::RagdollDesc noArray = b.Desc();
  noArray.bones = nullptr;
  EXPECT_FALSE(zyn::ValidateRagdollDesc(noArray, test::kSkeletonParts, nullptr));
}

TEST_F(RagdollTest, ActivationBuildsEveryBoneFromTheSkeleton) {
  builder.Body();
  // Desc() returns the stored description, so the scale is still there when Activate() fetches it
  // again.
  builder.Desc().massScale = 2.0f;
  ASSERT_TRUE(Activate());
  zyn::Ragdoll& doll = Doll();
  ASSERT_EQ(doll.BoneCount(), 4);
  EXPECT_EQ(f.world.BodyCount(), 4u);
  EXPECT_EQ(f.world.ShapeCount(), 4u);
  EXPECT_EQ(f.world.JointCount(), 3u);  // the root has none
  EXPECT_EQ(host.released, 1);
  EXPECT_EQ(host.collisionEnabled, 1);
  EXPECT_EQ(host.componentValue, 77u);
  EXPECT_EQ(host.recordedBones, (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(doll.Setup().collisionClass, 4u);
  EXPECT_EQ(doll.Setup().sleepDelay, 30.0f);

  const zyn::RagdollBone* spine = doll.GetBone(1);
  // The spine's pivot is 20 above the pelvis at 100, and the head's another 20 above that, which
  // gives the bone's ends at 120 and 140.
  EXPECT_NEAR(spine->pointA.z, 120.0f, 1e-4f);
  EXPECT_NEAR(spine->pointB.z, 140.0f, 1e-4f);
  // Masses are described in hundredths: 1000 * 0.01 = 10, doubled by the mass scale to 20.
  EXPECT_NEAR(spine->mass, 1000.0f * 0.01f * 2.0f, 1e-4f);
  // Limits are described in degrees and kept in radians, so 60 becomes about 1.047.
  EXPECT_NEAR(spine->limits[0], 60.0f * 0.017453292f, 1e-6f);
  EXPECT_EQ(spine->body->mass, spine->mass);
  EXPECT_NEAR(spine->body->position.z, 130.0f, 1e-3f);  // segment translation + half the bone
  EXPECT_STREQ(doll.GetBone(0)->body->name, "ragdoll bone 0");
  EXPECT_STREQ(spine->body->name, "ragdoll bone 1");
  EXPECT_EQ(spine->body->shapes->collisionClass, 4);
  const auto* user = zyn::GetShapeUserRecord(spine->body->shapes);
  EXPECT_EQ(user->owner, host.GetInstance());
  EXPECT_EQ(user->objectRecord, spine);
  EXPECT_TRUE(spine->SameCharacter(*doll.GetBone(0))) << "one character's bones";
  EXPECT_EQ(spine->joint->bodyA, doll.GetBone(0)->body);
  EXPECT_EQ(spine->joint->bodyB, spine->body);
  EXPECT_EQ(doll.GetBone(4), nullptr);
  EXPECT_EQ(doll.GetBone(-1), nullptr);
  // The builder numbers its data words from 1000, so bone 1 carries 1001; a body that belongs to
  // no bone gives 0.
  EXPECT_EQ(doll.FindBoneData(spine->body), 1001u);
  EXPECT_EQ(doll.FindBoneData(nullptr), 0u);
  EXPECT_NEAR(doll.GetTotalMass(), 4 * 20.0f, 1e-3f);
  // Bones 0, 1 and 2 were built first, at 20 each, so bone 3 holds 60.
  EXPECT_NEAR(doll.GetBone(3)->body->secondMass, 3 * 20.0f, 1e-3f);  // the mass built before it
}

TEST_F(RagdollTest, JointKindsGiveTheirJoints) {
  // For kind 9 the driven flag decides: a free bone gets no joint, a driven one an orientation
  // lock.
  struct Case {
    uint32_t kind;
    uint8_t driven;
    zyn::JointKind joint;  // kNone: no joint
  };
  const Case cases[] = {
      {0, 0, zyn::JointKind::kNone},      {1, 0, zyn::JointKind::kHinge},
      {2, 0, zyn::JointKind::kUniversal}, {3, 0, zyn::JointKind::kConeTwist},
      {4, 0, zyn::JointKind::kBall},      {5, 0, zyn::JointKind::kFixed},
      {9, 0, zyn::JointKind::kNone},      {9, 1, zyn::JointKind::kOrientationLock},
  };
  for (const Case& c : cases) {
    // Each case has a world of its own. It is declared before the host so that it outlives the
    // host's ragdoll.
    test::WorldFixture world;
    test::FakeRagdollHost h(&world.world);
    test::RagdollDescBuilder b;
    b.Bone(test::kPelvis, test::kSpine, -1);
    b.Bone(test::kSpine, test::kHead, 0, c.kind).driven = c.driven;
    ASSERT_TRUE(zyn::ActivateRagdoll(h, b.Desc(), false)) << c.kind;
    const zyn::RagdollBone* bone = h.ragdoll->GetBone(1);
    if (c.joint == zyn::JointKind::kNone) {
      EXPECT_EQ(bone->joint, nullptr) << c.kind;
      // The checks below read the joint, which is null here.
      continue;
    }
    ASSERT_NE(bone->joint, nullptr) << c.kind;
    EXPECT_EQ(bone->joint->kind, static_cast<uint8_t>(c.joint)) << c.kind;
    // The 5 is the builder's jointSolverByte.
    EXPECT_EQ(bone->joint->iterationCount, 5) << c.kind;
    if (c.kind == 1) {
      float low = 0.0f;
      float high = 0.0f;
      bone->joint->GetLimits(0, &low, &high);
      EXPECT_NEAR(low, -45.0f * 0.017453292f, 1e-6f);
      EXPECT_TRUE(bone->joint->IsLimitEnabled(0));
    }
    if (c.kind == 4) {
      EXPECT_EQ(bone->jointAlpha, 0.0f);
    }
    if (c.kind == 9) {
      EXPECT_EQ(bone->joint->bodyA, nullptr);  // held to the world
      EXPECT_NE(bone->joint->flags & zyn::PhysicsJoint::kKeepColliding, 0u);
      // A driven bone follows the animation, so gravity must not drag it away from its pose.
      EXPECT_EQ(bone->body->gravityScale, 0.0f);
    }
  }
}

TEST_F(RagdollTest, AddBoneRefusesParentsThatAreNotEarlierBones) {
  builder.Body();
  ASSERT_TRUE(Activate());
  // A copy of a bone that was accepted, so the parent is the only thing that can be refused.
  zyn::RagdollBone record = *Doll().GetBone(1);
  // With four bones the new one would be index 4, so 4 is itself and 9 does not exist yet; -2 is
  // below the -1 that marks a root.
  for (const int32_t parent : {4, 9, -2}) {
    record.parent = parent;
    EXPECT_EQ(Doll().AddBone(record), -1) << parent;
  }
  EXPECT_EQ(Doll().BoneCount(), 4);
  // The body count has not moved, so a refused bone leaves no body in the world.
  EXPECT_EQ(f.world.BodyCount(), 4u);
  record.parent = 3;
  EXPECT_EQ(Doll().AddBone(record), 4);
}

TEST_F(RagdollTest, ARootAskingForAWorldJointGetsOneWhenDriven) {
  // A root has no parent body to be joined to, so its joint can only hold it to the world.
  builder.Bone(test::kPelvis, test::kSpine, -1, 7).driven = 1;
  ASSERT_TRUE(Activate());
  EXPECT_TRUE(host.rootDriven);
  ASSERT_NE(Doll().GetBone(0)->joint, nullptr);
  EXPECT_EQ(Doll().GetBone(0)->joint->kind, static_cast<uint8_t>(zyn::JointKind::kOrientationLock));
}

TEST_F(RagdollTest, RefusalsLeaveNothingBehind) {
  builder.Body();
  // The description is good at this point, so the refusal comes from the host alone.
  host.activationDisabled = true;
  EXPECT_FALSE(Activate());
  host.activationDisabled = false;

  // This spoils the fixture's builder for good, which is why the later steps use builders of their
  // own.
  builder.Bone(test::kHead, test::kHead, 9);  // a later parent
  EXPECT_FALSE(Activate());
  EXPECT_EQ(host.ragdoll, nullptr);
  EXPECT_EQ(f.world.BodyCount(), 0u);

  test::RagdollDescBuilder none;
  EXPECT_FALSE(zyn::ActivateRagdoll(host, none.Desc(), false));

  test::RagdollDescBuilder body;
  body.Body();
  ASSERT_TRUE(zyn::ActivateRagdoll(host, body.Desc(), false));
  EXPECT_FALSE(zyn::ActivateRagdoll(host, body.Desc(), false));  // one is there already
  // Still four bodies: the second activation was turned down without adding any to the first
  // ragdoll.
  EXPECT_EQ(f.world.BodyCount(), 4u);
}

TEST(RagdollPools, AWorldThatRunsOutFailsTheWholeActivation) {
  // The usual body needs four bodies, four shapes and three joints. Each row of settings has one
  // limit below that, 3 in the first and 1 in the second, so activation fails after part of the
  // ragdoll has been made.
  for (const zyn::PhysicsWorldSettings settings : {zyn::PhysicsWorldSettings{3, 64, 0, 64, 128, 4},
                                                   zyn::PhysicsWorldSettings{64, 64, 0, 1, 128, 4}}) {
    test::WorldFixture world(settings);
    test::FakeRagdollHost h(&world.world);
    test::RagdollDescBuilder b;
    b.Body();
    EXPECT_FALSE(zyn::ActivateRagdoll(h, b.Desc(), false));
    EXPECT_EQ(h.ragdoll, nullptr);
    // What was already built has to be taken back, or a failed activation would use up the world's
    // pools.
    EXPECT_EQ(world.world.BodyCount(), 0u);
    EXPECT_EQ(world.world.JointCount(), 0u);
  }
}

TEST_F(RagdollTest, BonesStartWithTheAnimationsVelocity) {
  test::FakeRagdollHost moving(&f.world, V(3, 0, 0));
  // The pose moved by 3 in a frame lasting 0.5, so the velocity is 3 / 0.5 = 6.
  moving.frameTime = 0.5f;
  builder.Body();
  ASSERT_TRUE(zyn::ActivateRagdoll(moving, builder.Desc(), false));
  const zyn::RagdollBone* spine = moving.ragdoll->GetBone(1);
  EXPECT_NEAR(spine->linearVelocity.x, 6.0f, 1e-4f);
  EXPECT_NEAR(spine->body->linearVelocity.x, 6.0f, 1e-4f);
  EXPECT_NEAR(spine->angularVelocity.LengthSquared(), 0.0f, 1e-8f);  // moved, not turned
}

TEST_F(RagdollTest, PushesGoToTheNearestBoneAndWakeIt) {
  builder.Body();
  ASSERT_TRUE(Activate());
  zyn::PhysicsBody* head = Doll().GetBone(1)->body;
  // Put to sleep first, so that the push has something to wake.
  head->Sleep();
  // Bone 1 is centred at height 130, 5 away from the push, while the pelvis bone is centred at
  // 110, 25 away.
  Doll().PushNearestBone(V(0, 0, 135), V(5, 0, 0), V(0, 0, 0), V(0, 0, 0));
  EXPECT_FALSE(head->IsAsleep());
  EXPECT_GT(head->linearVelocity.x, 0.0f);
  EXPECT_EQ(Doll().GetBone(0)->body->linearVelocity.x, 0.0f);

  zyn::Ragdoll empty;
  empty.PushNearestBone(V(0, 0, 0), V(1, 0, 0), V(0, 0, 0), V(0, 0, 0));  // no bones: nothing
}

TEST_F(RagdollTest, WideSettersAndMasses) {
  builder.Body();
  ASSERT_TRUE(Activate());
  zyn::Ragdoll& doll = Doll();
  // Read before the masses change: going from 10 to 40 must scale the inertia by the same factor
  // of 4.
  const float inertia = doll.GetBone(0)->body->inertia.m[0][0];
  doll.SetBoneMasses(40.0f);
  EXPECT_EQ(doll.GetBone(0)->body->mass, 40.0f);
  EXPECT_NEAR(doll.GetBone(0)->body->inertia.m[0][0], inertia * 4.0f, inertia * 1e-5f);  // 10 -> 40
  EXPECT_NEAR(doll.GetTotalMass(), 160.0f, 1e-3f);
  doll.SetBoneFriction(0.25f);
  doll.SetBoneGravityScale(0.5f);
  doll.SetBoneLinearDamping(3.0f);  // clamped by the body
  for (int32_t i = 0; i < doll.BoneCount(); ++i) {
    EXPECT_EQ(doll.GetBone(i)->body->shapes->friction, 0.25f);
    EXPECT_EQ(doll.GetBone(i)->body->gravityScale, 0.5f);
    EXPECT_EQ(doll.GetBone(i)->body->linearDamping, 1.0f);
  }
  host.position = V(1, 1, 1);
  // Takes the new position and not an offset. The host goes from x 1 to x 11, so each body is
  // shifted by 10.
  doll.Translate(V(11, 1, 1));
  EXPECT_EQ(host.position.x, 11.0f);
  EXPECT_NEAR(doll.GetBone(1)->body->position.x, 10.0f, 1e-4f);
}

TEST_F(RagdollTest, DrivenBonesAreDrawnToTheirAnimatedPose) {
  builder.Bone(test::kPelvis, test::kSpine, -1);
  // Driven but of joint kind 0, so activation makes no joint and the first DriveBones call has to.
  builder.Bone(test::kSpine, test::kHead, 0).driven = 1;
  ASSERT_TRUE(Activate());
  zyn::RagdollBone* spine = Doll().GetBone(1);
  EXPECT_EQ(spine->joint, nullptr);
  // The segment rests at x 0 and height 120, so only x differs from the body's pose and the
  // drive's z speed stays exactly 0.
  host.Current(test::kSpine).SetTranslation(V(8, 0, 120));
  host.frameTime = 4.0f;  // clamped to 2
  Doll().DriveBones();
  ASSERT_NE(spine->joint, nullptr);
  EXPECT_EQ(spine->joint->kind, static_cast<uint8_t>(zyn::JointKind::kPointVelocityDrive));
  EXPECT_EQ(spine->joint->bodyA, nullptr);
  // The distance of 8 is to be covered in the clamped frame time of 2, which gives a speed of 4.
  EXPECT_NEAR(spine->joint->motorSpeed[0], 8.0f / 2.0f, 1e-4f);
  EXPECT_EQ(spine->joint->motorSpeed[2], 0.0f);
  EXPECT_EQ(Doll().GetBone(0)->joint, nullptr);  // free bones are left alone
  zyn::PhysicsJoint* const drive = spine->joint;
  // A second call must update the drive it finds; making another each frame would drain the joint
  // pool.
  Doll().DriveBones();
  EXPECT_EQ(spine->joint, drive);  // made once
}

TEST_F(RagdollTest, ATurnReposesTheBodiesAboutTheCharacter) {
  builder.Body();
  ASSERT_TRUE(Activate());
  const zyn::Quaternion quarter = zyn::Quaternion::FromAxisAngle(V(0, 0, 1), 1.5707964f);
  // The host stands at the origin, so the bodies turn about the z axis there and keep their
  // heights; the thigh's centre goes from (10, 0, 80) to (0, 10, 80).
  Doll().SetTransform(quarter);
  EXPECT_EQ(host.orientation.z, quarter.z);
  // The thigh (from x 10) turns a quarter about z: to y 10 (the turn is built with the fast
  // normalisation, so within a few thousandths).
  const zyn::PhysicsBody* thigh = Doll().GetBone(2)->body;
  EXPECT_NEAR(thigh->position.x, 0.0f, 5e-3f);
  EXPECT_NEAR(thigh->position.y, 10.0f, 5e-3f);
  EXPECT_NEAR(thigh->position.z, 80.0f, 5e-3f);
  EXPECT_NEAR(thigh->orientation.z, quarter.z, 1e-3f);
}

TEST_F(RagdollTest, DeactivationRemovesTheComponentAndMaySwitchCollisionOff) {
  // One host serves both passes and its counter is never reset, so false has to come first: the
  // count is 0 after the first pass and 1 after the second. The second activation also needs the
  // first ragdoll to be gone.
  for (const bool disable : {false, true}) {
    test::RagdollDescBuilder b;
    b.Body();
    ASSERT_TRUE(zyn::ActivateRagdoll(host, b.Desc(), false));
    zyn::DeactivateRagdoll(host, disable);
    EXPECT_EQ(host.ragdoll, nullptr);
    EXPECT_EQ(f.world.BodyCount(), 0u);
    EXPECT_EQ(host.collisionDisabled, disable ? 1 : 0);
  }
}

TEST_F(RagdollTest, RemovingTheComponentRemovesTheBodies) {
  builder.Body();
  ASSERT_TRUE(Activate());
  // The ragdoll keeps the address of the description and no copy, so the description has to
  // outlive its use.
  EXPECT_EQ(Doll().Description(), &builder.Desc());
  // Takes the bodies and joints out of the world but leaves the ragdoll object with the host, so
  // Doll() is still valid below.
  Doll().RemoveBodies();
  EXPECT_EQ(f.world.BodyCount(), 0u);
  EXPECT_EQ(f.world.JointCount(), 0u);
  EXPECT_EQ(Doll().Description(), nullptr);
  // Destroying the ragdoll after its bodies are gone must also work, without removing them a
  // second time.
  host.RemoveRagdoll();
}

}  // namespace

namespace {

TEST(RagdollScene, AFallingRagdollKeepsItsBonesTogether) {
  test::WorldFixture f;
  f.world.SetGravity(test::kGameGravity);
  test::FakeRagdollHost host(&f.world);
  test::RagdollDescBuilder builder;
  builder.Body();
  ASSERT_TRUE(zyn::ActivateRagdoll(host, builder.Desc(), false));
  zyn::Ragdoll& doll = *host.ragdoll;
  for (int frame = 0; frame < 30; ++frame) f.world.Step(1.0f, false);
  for (int32_t i = 0; i < doll.BoneCount(); ++i) {
    const zyn::RagdollBone* bone = doll.GetBone(i);
    ASSERT_TRUE(bone->body->position.IsFinite()) << i;
    // The pelvis and spine bodies start 10 above their pointA, at 110 against 100 and 130 against
    // 120, so they have to drop by more than that.
    EXPECT_LT(bone->body->position.z, bone->pointA.z) << i;  // fallen
  }
  // The shin hangs on the thigh by its hinge: its anchor stays on both bodies.
  const zyn::PhysicsJoint* knee = doll.GetBone(3)->joint;
  // The leg bones are 40 long, so less than 1 of drift between the two anchors still counts as
  // joined.
  EXPECT_LT(knee->GetSeparation().Length(), 1.0f);
}

}  // namespace
