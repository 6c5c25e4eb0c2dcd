// Physics nodes on a multibody scene: the world's gravity read and set, impulses, forces and
// torques on a body (once, or every frame for a while), the force a body gathered, line probes
// whose kind selects no categories, and the joint nodes building, driving, lengthening and
// hearing a joint of a joint component.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace nodetest {
namespace physics_nodes {

using test::V;
using zyn::AGValue;

class PhysicsNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  /// A vector sent, rounded to 1/1000 (directions are normalised by the fast estimate).
  static std::vector<float> Floats(const AGValue& value) {
    float f[3];
    memcpy(f, value.words, sizeof f);
    std::vector<float> rounded;
    for (float c : f) rounded.push_back(std::round(c * 1000.0f) / 1000.0f);
    return rounded;
  }
  static float FloatOf(const AGValue& value) {
    float f;
    memcpy(&f, value.words, sizeof f);
    return f;
  }
  zyn::PhysicsBody& BodyOf(zyn::Instance& instance) { return *zyn::FindRigidbodyComponent(&instance)->body; }

  test::JointScene scene;
};

TEST_F(PhysicsNodesTest, GravityIsReadOrSetWithANormalisedDirection) {
  Build(335, Record().F32(0, 0).F32(4, 0).F32(8, -2).F32(12, 5).Size(16), 4, 2);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(scene.World().gravity.z, -5.0f);
  EXPECT_EQ(Floats(On(0).at(0)), (std::vector<float>{0, 0, -1}));
  EXPECT_FLOAT_EQ(FloatOf(On(1).at(0)), 5.0f);

  // Both written: only the read happens.
  Clear();
  Write(2, AGValue::Vector(1, 0, 0));
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(scene.World().gravity.z, -5.0f);
  EXPECT_EQ(Floats(On(0).at(0)), (std::vector<float>{0, 0, -1}));

  // A zero direction makes the gravity zero and is sent as zero with the strength.
  Clear();
  Write(2, AGValue::Vector(0, 0, 0));
  Write(3, AGValue::Float(9.8f));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(scene.World().gravity.Length(), 0.0f);
  EXPECT_EQ(Floats(On(0).at(0)), (std::vector<float>{0, 0, 0}));
  EXPECT_FLOAT_EQ(FloatOf(On(1).at(0)), 9.8f);
  Clear();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Floats(On(0).at(0)), (std::vector<float>{0, 0, 0}));
}

Record Push(uint32_t target, uint8_t mode, float strength, float duration = 0.0f, bool atCentre = true) {
  return Record().U32(0, target).F32(4, 0).F32(8, 2).F32(12, 0).F32(16, strength).F32(32, duration).U8(36, mode).U8(37, atCentre ? 1 : 0);
}

TEST_F(PhysicsNodesTest, AnImpulseMovesTheBodyOnceAndANothingPushFiresNothing) {
  zyn::Instance& crate = scene.Object(V(0, 0, 0));
  zyn::PhysicsBody& body = BodyOf(crate);
  body.Sleep();
  Build(332, Push(crate.uniqueId, 0, 20.0f), 7, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FALSE(body.IsAsleep());  // woken first
  EXPECT_NEAR(body.linearVelocity.y, 20.0f * body.inverseMass, 1e-5f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Frames(3);  // once only
  EXPECT_EQ(On(0).size(), 1u);

  // A zero strength or a near-zero direction does nothing.
  for (const Record& record : {Push(crate.uniqueId, 0, 0.0f), Push(crate.uniqueId, 0, 20.0f).F32(8, 1.0f / 32768)}) {
    Rebuild(332, record, 7, 1);
    const float before = body.linearVelocity.y;
    Write(1, AGValue::Signal());
    Drain();
    EXPECT_EQ(body.linearVelocity.y, before);
    EXPECT_TRUE(Outputs().empty());
  }
  // No instance: nothing.
  Rebuild(332, Push(9999, 0, 20.0f), 7, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(PhysicsNodesTest, AForcePushesEveryFrameUntilItsDurationHasPassedOrItIsStopped) {
  zyn::Instance& crate = scene.Object(V(0, 0, 0));
  zyn::PhysicsBody& body = BodyOf(crate);
  Build(332, Push(crate.uniqueId, 1, 3.0f, 2.0f), 7, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(body.userForce.y, 3.0f);
  Frames(70);
  // Two seconds are 60 frames of 1/30 s: the frame past them pushes no more.
  const size_t pushes = On(0).size();
  EXPECT_GE(pushes, 60u);
  EXPECT_LE(pushes, 61u);
  EXPECT_FLOAT_EQ(body.userForce.y, 3.0f * static_cast<float>(pushes));
  Frames(5);
  EXPECT_EQ(On(0).size(), pushes);

  // Without a duration it goes on until stopped; a torque turns the body.
  Rebuild(332, Push(crate.uniqueId, 2, 4.0f), 7, 1);
  Write(1, AGValue::Signal());
  Drain();
  Frames(4);
  EXPECT_EQ(On(0).size(), 5u);
  EXPECT_FLOAT_EQ(body.userTorque.y, 20.0f);
  Write(2, AGValue::Signal());
  Drain();
  Frames(4);
  EXPECT_EQ(On(0).size(), 5u);
}

TEST_F(PhysicsNodesTest, TheGatheredForceIsSentWithItsLength) {
  zyn::Instance& crate = scene.Object(V(0, 0, 0));
  BodyOf(crate).AddForce(V(3, 4, 0));
  Build(333, Record().U32(0, crate.uniqueId), 2, 3);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Floats(On(1).at(0)), (std::vector<float>{3, 4, 0}));
  EXPECT_FLOAT_EQ(FloatOf(On(2).at(0)), 5.0f);
}

TEST_F(PhysicsNodesTest, BodyPropertiesAreSetOneByOneAndReadInPortOrder) {
  zyn::Instance& crate = scene.Object(V(0, 0, 0));
  zyn::PhysicsBody& body = BodyOf(crate);
  Build(338, Record().U32(0, crate.uniqueId).F32(32, 20.0f).Size(36), 10, 11);
  Write(1, AGValue::Float(0.25f));
  Write(2, AGValue::Float(0.75f));
  Write(8, AGValue::Float(20.0f));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));  // one done signal for the activation's writes
  EXPECT_FLOAT_EQ(body.shapes->restitution, 0.25f);
  EXPECT_FLOAT_EQ(body.shapes->friction, 0.75f);
  EXPECT_FLOAT_EQ(body.mass, 20.0f);
  Clear();
  Write(9, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FLOAT_EQ(FloatOf(On(2).at(0)), 0.75f);
  EXPECT_FLOAT_EQ(FloatOf(On(8).at(0)), 20.0f);
  body.flags |= zyn::PhysicsBody::kFixed;
  Clear();
  Write(9, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs().back(), 10u);
  body.flags &= ~zyn::PhysicsBody::kFixed;

  // A layer beyond the integers in the record is held at their end.
  Rebuild(338, Record().U32(0, crate.uniqueId).F32(28, 3e29f).Size(36), 10, 11);
  Write(9, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs().size(), 9u);
}

TEST_F(PhysicsNodesTest, AProbeOfAKindBeyondTheTableMeetsNothing) {
  for (uint32_t kind : {0u, 9u, 100u}) {
    SCOPED_TRACE(kind);
    Rebuild(337, Record().U32(0, kind).F32(8, 0).F32(12, 0).F32(16, 10).F32(20, 0).F32(24, 0).F32(28, -10).U32(32, 0), 4, 3);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2}));
  }
}

// The joint nodes on a hinge (joint 0) and a rope (joint 1) of a door to its frame.
class PhysicsJointNodesTest : public PhysicsNodesTest {
 protected:
  PhysicsJointNodesTest() {
    builder.Add(zyn::JointType::kHinge);
    builder.Add(zyn::JointType::kRope);
    builder.Sets(2);
    joints = zyn::CreatePhysicsJointComponent(door, builder.Build());
  }
  /// The create node's record: door to frame, the description of joint `index` of `class`
  /// whose other side is model 0's marker 2.
  Record Create(uint16_t index, uint32_t requestClass) const {
    const uint32_t spec[4] = {0, 0x200, 0, 0};
    std::vector<float> words;
    for (uint32_t w : spec) words.push_back(std::bit_cast<float>(w));
    return Record().U32(0, door.uniqueId).U32(4, frame.uniqueId).U16(40, index).U32(44, requestClass).Floats(48, words);
  }
  bool Make(uint16_t index) {
    return joints->CreateJoint(zyn::JointRequest{index, index == 1 ? 1u : 0u, &spec}, &frame, nullptr, nullptr);
  }
  Record Command(uint16_t index) const { return Record().U32(0, door.uniqueId).U32(4, index); }

  zyn::Instance& door = scene.Object(V(0, 0, 0));
  zyn::Instance& frame = scene.Object(V(0, 0, 20));
  test::JointTableBuilder builder;
  zyn::PhysicsJointComponent* joints = nullptr;
  zyn::JointAnchorSpec spec{zyn::JointAnchorSpec::kModelMarker, 0, 2, {0, 0}, 0, {0, 0, 0, 0}};
};

TEST_F(PhysicsJointNodesTest, JointsAreMadeDrivenAndDestroyedByIndex) {
  Build(341, Create(0, 0), 5, 1);
  Write(2, AGValue::Signal());
  Drain();
  ASSERT_NE(joints->FindJoint(0), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // A second make of a live index builds nothing but still fires.
  Clear();
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(joints->LiveCount(), 1u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(344, Command(0).I32(8, 1), 4, 1);
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(joints->FindEntry(0)->limitSet, 1);
  Rebuild(343, Command(0).I32(8, 1).U8(12, 1), 5, 1);
  Write(2, AGValue::Int(1));  // not the trigger
  Drain();
  EXPECT_EQ(joints->FindEntry(0)->motorSet, -1);
  Write(4, AGValue::Signal());
  Drain();
  EXPECT_EQ(joints->FindEntry(0)->motorSet, 1);
  EXPECT_EQ(On(0).size(), 1u);

  Rebuild(342, Command(0), 3, 1);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(joints->FindJoint(0), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // An instance without a joint component fires nothing.
  Rebuild(342, Record().U32(0, frame.uniqueId + 50).U32(4, 0), 3, 1);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(PhysicsJointNodesTest, ARopeLengthGoesToTheJointWhole) {
  Build(341, Create(1, 1), 5, 1);
  Write(2, AGValue::Signal());
  Drain();
  ASSERT_NE(joints->FindJoint(1), nullptr);
  Rebuild(348, Command(1).F32(12, 10.0f), 4, 1);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(joints->FindJoint(1)->jointParams[4], 10.0f);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // A length of 0 or less, or a joint that does not live, changes nothing.
  for (const Record& record : {Command(1).F32(12, 0.0f), Command(0).F32(12, 4.0f)}) {
    Rebuild(348, record, 4, 1);
    Write(2, AGValue::Signal());
    Drain();
    EXPECT_TRUE(Outputs().empty());
    EXPECT_FLOAT_EQ(joints->FindJoint(1)->jointParams[4], 10.0f);
  }
}

TEST_F(PhysicsJointNodesTest, JointEventsFireForTheirJointOnly) {
  Build(347, Command(0).I32(8, 2), 3, 4);
  ASSERT_TRUE(Make(0));
  ASSERT_TRUE(Make(1));  // another joint: not heard
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  joints->DestroyJoint(1);
  joints->DestroyJoint(0);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace physics_nodes
}  // namespace nodetest
