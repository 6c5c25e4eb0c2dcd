// The game's joints of uber composites: a definition's code makes its simulation kind
// between the sections' bodies at the chosen object's marker frame, with the definition's
// settings; records and motor switches reach the physics joint; a freed joint leaves the
// world without being reported broken.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::V;

// These codes are what a definition stores in its kind field. They are the input side only: a made
// joint reports a zyn::JointKind through JointType, so the tests compare that and not the code.
constexpr uint8_t kUberHingeCode = 0;
constexpr uint8_t kUberSliderCode = 2;
constexpr uint8_t kUberUnknownCode = 99;
// A limit record gives its angles in degrees while the physics joint keeps radians, so 45 becomes
// 45 * pi / 180 = 0.7853982.
constexpr float kRadiansOf45Degrees = 0.7853982f;

// Everything not set here stays zero, including the settings block. The selector chooses whose
// marker frame places the joint: 0 is the composite and 2 is section B, as the frame test shows.
zyn::UberJointDefinition UberDefinition(uint8_t code, uint32_t selector = 0) {
  zyn::UberJointDefinition definition = {};
  definition.kind = code;
  definition.sectionA = 0;
  definition.sectionB = 1;
  definition.frameSelector = selector;
  return definition;
}

// The parts hand out joints as untyped pointers. The cast holds only for what CreateJoint or
// CreateCoupling returned, and a null stays null.
zyn::PhysicsJoint* AsUberPhysicsJoint(void* joint) { return static_cast<zyn::PhysicsJoint*>(joint); }

// The objects are initialised from the scene, so the scene must stay declared above them. Top,
// composite and base stand at z 12, 10 and 8, so the z of an anchor alone tells whose frame was
// used.
struct GameUberJointPartsTest : ::testing::Test {
  // The component is dereferenced unchecked, so this is only for objects made with a body, which
  // the composite is not.
  zyn::PhysicsBody* BodyOf(zyn::Instance& instance) { return zyn::FindRigidbodyComponent(&instance)->body; }

  zyn::GameUberJointParts parts;
  test::JointScene scene;
  zyn::Instance& composite = scene.Object(V(0, 0, 10), false);
  zyn::Instance& top = scene.Object(V(0, 0, 12));
  zyn::Instance& base = scene.Object(V(0, 0, 8));
};

TEST_F(GameUberJointPartsTest, TheDefinitionsCodeMakesItsKindBetweenTheSectionsBodies) {
  const zyn::UberJointDefinition hinge = UberDefinition(kUberHingeCode);
  // The last two arguments are the model and the marker of the frame. 0xFF for both names no
  // marker.
  void* joint = parts.CreateJoint(composite, hinge, &top, base, 0xFF, 0xFF);
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(parts.JointType(joint), static_cast<uint8_t>(zyn::JointKind::kHinge));
  EXPECT_EQ(AsUberPhysicsJoint(joint)->bodyA, BodyOf(top));
  EXPECT_EQ(AsUberPhysicsJoint(joint)->bodyB, BodyOf(base));
  // Selector 0 without a marker: the composite's own frame.
  const zyn::Vector3 anchor = parts.WorldAnchor(joint, false);
  EXPECT_FLOAT_EQ(anchor.z, 10.0f);

  void* slider = parts.CreateJoint(composite, UberDefinition(kUberSliderCode), nullptr, top, 0xFF, 0xFF);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(parts.JointType(slider), static_cast<uint8_t>(zyn::JointKind::kSlider));
  EXPECT_EQ(AsUberPhysicsJoint(slider)->bodyA, nullptr) << "no section A: held to the world";
  // The hinge and the slider are the two joints; the refused calls below must leave this count as
  // it is.
  EXPECT_EQ(scene.WorldJoints(), 2u);

  // No body on B, or a code without a kind: nothing is made.
  EXPECT_EQ(parts.CreateJoint(composite, hinge, &top, composite, 0xFF, 0xFF), nullptr);
  EXPECT_EQ(parts.CreateJoint(composite, UberDefinition(kUberUnknownCode), &top, base, 0xFF, 0xFF), nullptr);
  EXPECT_EQ(scene.WorldJoints(), 2u);
}

TEST_F(GameUberJointPartsTest, TheFrameIsTheSelectedObjectsModelMarker) {
  // The fixture's model 0 has marker i at (10 i, 0, 0) from its instance.
  void* onComposite = parts.CreateJoint(composite, UberDefinition(kUberHingeCode, 0), &top, base, 0, 2);
  ASSERT_NE(onComposite, nullptr);
  // Marker 2 lies 10 * 2 = 20 along x from its instance, and z 10 is the composite's own height,
  // so neither section supplied the frame.
  zyn::Vector3 anchor = parts.WorldAnchor(onComposite, false);
  EXPECT_FLOAT_EQ(anchor.x, 20.0f);
  EXPECT_FLOAT_EQ(anchor.z, 10.0f);
  void* onB = parts.CreateJoint(composite, UberDefinition(kUberHingeCode, 2), &top, base, 0, 1);
  ASSERT_NE(onB, nullptr);
  // The same model with marker 1, now taken from section B: x is 10 and z is base's 8 where the
  // composite would have given 10.
  anchor = parts.WorldAnchor(onB, true);
  EXPECT_FLOAT_EQ(anchor.x, 10.0f);
  EXPECT_FLOAT_EQ(anchor.z, 8.0f);

  // The reference names the instance, then model 0 and marker 3, giving 10 * 3 = 30 along x at
  // top's height of 12.
  const zyn::Vector3 marker = parts.MarkerPosition({&top, nullptr, 0, 3});
  EXPECT_FLOAT_EQ(marker.x, 30.0f);
  EXPECT_FLOAT_EQ(marker.z, 12.0f);
  const zyn::Vector3 unresolved = parts.MarkerPosition({&top, nullptr, 0, 200});
  EXPECT_FLOAT_EQ(unresolved.x, 0.0f) << "a marker that does not resolve: the instance's own place";
  EXPECT_FLOAT_EQ(unresolved.z, 12.0f);
}

TEST_F(GameUberJointPartsTest, RecordsAndMotorSwitchesReachThePhysicsJoint) {
  void* joint = parts.CreateJoint(composite, UberDefinition(kUberHingeCode), &top, base, 0xFF, 0xFF);
  ASSERT_NE(joint, nullptr);
  // The record is raw bytes: the low and high angle as floats in bytes 0 to 7, then byte 8, which
  // is set here so that the limit reads back as enabled.
  uint8_t limit[32] = {};
  const float pair[2] = {-45.0f, 45.0f};
  std::memcpy(limit, pair, sizeof pair);
  limit[8] = 1;
  parts.ApplyRecord(joint, zyn::UberJointRecordKind::kLimit, limit);
  float low = 0.0f;
  float high = 0.0f;
  AsUberPhysicsJoint(joint)->GetLimits(0, &low, &high);
  EXPECT_FLOAT_EQ(low, -kRadiansOf45Degrees);
  EXPECT_FLOAT_EQ(high, kRadiansOf45Degrees);
  EXPECT_TRUE(AsUberPhysicsJoint(joint)->IsLimitEnabled(0));

  // An axis of -1 also reaches the hinge's motor on axis 0: this call sets the very bit that the
  // call naming axis 0 clears afterwards.
  parts.SetMotorEnabled(joint, -1, true);
  EXPECT_NE(AsUberPhysicsJoint(joint)->flags & zyn::PhysicsJoint::MotorBit(0), 0u);
  parts.SetMotorEnabled(joint, 0, false);
  EXPECT_EQ(AsUberPhysicsJoint(joint)->flags & zyn::PhysicsJoint::MotorBit(0), 0u);

  // Both start at -1 so that a zero afterwards proves Measure wrote it, even for the measure a
  // hinge lacks.
  float linear = -1.0f;
  float angular = -1.0f;
  parts.Measure(joint, linear, angular);
  EXPECT_FLOAT_EQ(linear, 0.0f) << "a hinge has no linear measure";
  EXPECT_NEAR(angular, 0.0f, 1e-5f) << "made at rest";
}

TEST_F(GameUberJointPartsTest, AFreedJointLeavesTheWorldUnreported) {
  void* joint = parts.CreateJoint(composite, UberDefinition(kUberHingeCode), &top, base, 0xFF, 0xFF);
  ASSERT_NE(joint, nullptr);
  // CreateJoint installs this callback, through which the removal of a joint is reported to its
  // composite.
  EXPECT_NE(AsUberPhysicsJoint(joint)->removalCallback, nullptr);
  parts.FreeJoint(joint);
  EXPECT_EQ(scene.WorldJoints(), 0u);
  // A null joint is accepted, so a caller may free a slot that was never filled.
  parts.FreeJoint(nullptr);
}

TEST_F(GameUberJointPartsTest, AJointFreedWithItsBodyAsksAfterTheCompositeByHandle) {
  ASSERT_NE(parts.CreateJoint(composite, UberDefinition(kUberHingeCode), &top, base, 0xFF, 0xFF), nullptr);
  // The composite here is no uber object: the report finds no joint list and does nothing.
  scene.client.RemoveInstance(base);
  // Nobody freed the joint here: it went with base's body, and its removal callback ran while the
  // composite still existed.
  EXPECT_EQ(scene.WorldJoints(), 0u);
}

TEST_F(GameUberJointPartsTest, ACouplingIsAGearWhoseStateReadsBackAsWritten) {
  // The cart gives the slider a body of its own, so the two joints to be coupled share none.
  zyn::Instance& cart = scene.Object(V(0, 0, 4));
  void* slider = parts.CreateJoint(composite, UberDefinition(kUberSliderCode), nullptr, cart, 0xFF, 0xFF);
  void* hinge = parts.CreateJoint(composite, UberDefinition(kUberHingeCode), &top, base, 0xFF, 0xFF);
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(hinge, nullptr);
  void* gear = parts.CreateCoupling(slider, hinge, 0.5f);
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(parts.JointType(gear), static_cast<uint8_t>(zyn::JointKind::kGear));
  EXPECT_EQ(AsUberPhysicsJoint(gear)->removalCallback, AsUberPhysicsJoint(slider)->removalCallback) << "reported to the same composite";

  zyn::UberCouplingState state = parts.ReadCoupling(gear);
  EXPECT_NE(state.engagedWord, 0u);
  float ratio = 0.0f;
  // The ratio word holds the bits of a float, so it is copied and not converted; 0.5 read as an
  // integer would be a large number.
  std::memcpy(&ratio, &state.ratioWord, sizeof(ratio));
  EXPECT_FLOAT_EQ(ratio, 0.5f);
  // The slider side is measured along its axis; the hinge side has no displacement.
  zyn::Vector3 anchor;
  AsUberPhysicsJoint(slider)->GetAnchorBWorld(&anchor);
  // The expected value is the slider's world anchor on B projected onto its B-side axis 2, the
  // same sum the coupling should make.
  EXPECT_FLOAT_EQ(parts.SideDisplacement(gear, false), zyn::Dot3(anchor, AsUberPhysicsJoint(slider)->AxisBWorld(2)));
  EXPECT_FLOAT_EQ(parts.SideDisplacement(gear, true), 0.0f);

  // A zero first word disengages the gear. The ratio word is passed back unchanged, and the two
  // accumulated values must survive although the gear is off.
  parts.WriteCoupling(gear, {0, state.ratioWord, {1.5f, -2.0f}});
  state = parts.ReadCoupling(gear);
  EXPECT_EQ(state.engagedWord, 0u);
  EXPECT_FLOAT_EQ(state.accumulated[0], 1.5f);
  EXPECT_FLOAT_EQ(state.accumulated[1], -2.0f);
  parts.WriteCoupling(gear, {1, state.ratioWord, {1.5f, -2.0f}});
  // Only non-zero is asked for, so the engaged word need not come back as the 1 that was written.
  EXPECT_NE(parts.ReadCoupling(gear).engagedWord, 0u);

  EXPECT_EQ(parts.CreateCoupling(slider, nullptr, 1.0f), nullptr);
  parts.FreeJoint(gear);
  // Freeing the gear takes only itself: the slider and the hinge it coupled remain.
  EXPECT_EQ(scene.WorldJoints(), 2u);
}

TEST_F(GameUberJointPartsTest, SectionBodiesAreAskedThroughTheirRigidBodies) {
  EXPECT_TRUE(parts.HasBody(top));
  EXPECT_FALSE(parts.HasBody(composite));
  // The velocity is set on the body itself, so reading it back through the instance shows that
  // nothing is cached on the way. An instance without a body, or no instance, gives zero.
  BodyOf(top)->linearVelocity = V(1, 2, 3);
  EXPECT_FLOAT_EQ(parts.BodyVelocity(&top).y, 2.0f);
  EXPECT_FLOAT_EQ(parts.BodyVelocity(&composite).y, 0.0f);
  EXPECT_FLOAT_EQ(parts.BodyVelocity(nullptr).y, 0.0f);
  parts.WakeBody(composite);  // no body: nothing
  parts.WakeBody(top);
}

}  // namespace
