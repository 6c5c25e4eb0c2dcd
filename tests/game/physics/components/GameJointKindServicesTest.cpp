// The game's joint services under the physics joint component: each generic type makes its
// kind, the definition's parameter block reaches the joint as limits and motors, and the
// table's limit and motor sets are applied by the joint's kind (degrees and per-second
// speeds converted, a force of 0 unlimited).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/physics/PhysicsJoint.h"
#include "game/physics/components/GameJointKindServices.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::JointTableBuilder;
using test::V;
using zyn::JointType;

constexpr float kDegree = 0.017453293f;
constexpr float kAngularPerFrame = 0.0005817764f;
constexpr float kLinearPerFrame = 1.0f / 30.0f;

void PutFloats(uint8_t* at, float a, float b) {
  std::memcpy(at, &a, 4);
  std::memcpy(at + 4, &b, 4);
}

struct GameJointsTest : ::testing::Test {
  bool Make(zyn::PhysicsJointComponent& joints, uint16_t index) {
    return joints.CreateJoint(zyn::JointRequest{index, 0, &otherSpec}, &frame, nullptr, nullptr);
  }

  zyn::GameJointKindServices services;
  zyn::ScopedService<zyn::JointKindServices> use{zyn::JointKindServicesSlot(), services};
  test::JointScene scene;
  zyn::Instance& door = scene.Object(V(0, 0, 0));
  zyn::Instance& frame = scene.Object(V(0, 0, 20));
  JointTableBuilder builder;
  zyn::JointAnchorSpec otherSpec{};
};

TEST_F(GameJointsTest, EachGenericTypeMakesItsKindBetweenTheBodies) {
  for (uint8_t type = 0; type <= 9; ++type) builder.Add(static_cast<JointType>(type));
  zyn::PhysicsJointComponent& joints = *zyn::CreatePhysicsJointComponent(door, builder.Build());
  for (uint16_t type = 0; type <= 9; ++type) {
    ASSERT_TRUE(Make(joints, type)) << type;
    const zyn::PhysicsJoint* joint = joints.FindJoint(type);
    EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointTypeToKind(type))) << type;
    EXPECT_EQ(joint->bodyA, zyn::FindRigidbodyComponent(&door)->body);
    EXPECT_EQ(joint->bodyB, zyn::FindRigidbodyComponent(&frame)->body);
  }
  EXPECT_EQ(scene.WorldJoints(), 10u);
}

TEST_F(GameJointsTest, TheAnchorMatrixRowsAreTheJointsVectors) {
  // A hinge to the world: row 3 is the anchor, row 2 the axis (the world side keeps both as given).
  zyn::Matrix anchor;
  anchor.SetIdentity();
  anchor.m[3][0] = 1.0f;
  anchor.m[3][1] = 2.0f;
  anchor.m[3][2] = 3.0f;
  zyn::PhysicsBody* body = zyn::FindRigidbodyComponent(&door)->body;
  zyn::PhysicsJoint* hinge = services.CreateJointByKind(scene.World(), zyn::JointKind::kHinge, nullptr, body, anchor);
  ASSERT_NE(hinge, nullptr);
  EXPECT_FLOAT_EQ(hinge->anchorA.x, 1.0f);
  EXPECT_FLOAT_EQ(hinge->anchorA.y, 2.0f);
  EXPECT_FLOAT_EQ(hinge->anchorA.z, 3.0f);
  EXPECT_FLOAT_EQ(hinge->axesA[2].z, 1.0f);
  // No body on side B: no joint.
  EXPECT_EQ(services.CreateJointByKind(scene.World(), zyn::JointKind::kHinge, nullptr, nullptr, anchor), nullptr);
  EXPECT_EQ(scene.WorldJoints(), 1u);
}

TEST_F(GameJointsTest, TheParameterBlockSetsTheHingesLimitAndMotor) {
  zyn::JointDef& hinge = builder.Add(JointType::kHinge);
  uint8_t* block = reinterpret_cast<uint8_t*>(&hinge) + zyn::JointDef::kParameters;
  PutFloats(block + 72, -30.0f, 45.0f);  // limit pair
  PutFloats(block + 80, 90.0f, 0.0f);    // motor speed (degrees a second) and force
  const uint32_t enables = 0x3;          // limit and motor on
  std::memcpy(block + 88, &enables, 4);
  zyn::PhysicsJointComponent& joints = *zyn::CreatePhysicsJointComponent(door, builder.Build());
  ASSERT_TRUE(Make(joints, 0));
  const zyn::PhysicsJoint& joint = *joints.FindJoint(0);
  EXPECT_FLOAT_EQ(joint.limitLow[0], -30.0f * kDegree);
  EXPECT_FLOAT_EQ(joint.limitHigh[0], 45.0f * kDegree);
  EXPECT_FLOAT_EQ(joint.motorSpeed[0], 90.0f * kAngularPerFrame);
  EXPECT_EQ(joint.motorMaxForce[0], std::numeric_limits<float>::max());
  EXPECT_NE(joint.flags & zyn::PhysicsJoint::LimitBit(0), 0u);
  EXPECT_NE(joint.flags & zyn::PhysicsJoint::MotorBit(0), 0u);
}

TEST_F(GameJointsTest, LimitAndMotorSetsReachTheJointByItsKind) {
  struct Case {
    JointType type;
    float low, high, speed, force;
    float scaledLow, scaledHigh, scaledSpeed, scaledForce;
  };
  const Case cases[] = {
      {JointType::kHinge, -10.0f, 20.0f, 180.0f, 5.0f, -10.0f * kDegree, 20.0f * kDegree, 180.0f * kAngularPerFrame, 5.0f},
      {JointType::kSlider, -1.0f, 2.0f, 3.0f, 0.0f, -1.0f, 2.0f, 3.0f * kLinearPerFrame,
       std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    JointTableBuilder table;
    table.Add(c.type);
    table.Sets(2);
    // Set 1 of each: the axis-0 pair, its enable byte at 8 (a one-axis kind).
    std::memset(table.LimitSet(1), 0, 32);
    std::memset(table.MotorSet(1), 0, 32);
    PutFloats(table.LimitSet(1), c.low, c.high);
    PutFloats(table.MotorSet(1), c.speed, c.force);
    table.LimitSet(1)[8] = 1;
    table.MotorSet(1)[8] = 1;
    zyn::PhysicsJointComponent& joints = *zyn::CreatePhysicsJointComponent(door, table.Build());
    ASSERT_TRUE(Make(joints, 0));
    joints.SetJointLimits(0, 1);
    joints.SetJointMotor(0, 1, true);
    const zyn::PhysicsJoint& joint = *joints.FindJoint(0);
    EXPECT_FLOAT_EQ(joint.limitLow[0], c.scaledLow);
    EXPECT_FLOAT_EQ(joint.limitHigh[0], c.scaledHigh);
    EXPECT_FLOAT_EQ(joint.motorSpeed[0], c.scaledSpeed);
    EXPECT_FLOAT_EQ(joint.motorMaxForce[0], c.scaledForce);
    EXPECT_NE(joint.flags & zyn::PhysicsJoint::LimitBit(0), 0u);
    EXPECT_NE(joint.flags & zyn::PhysicsJoint::MotorBit(0), 0u);
    joints.ReleaseAll();
    zyn::PhysicsJointComponentArray().RemoveAll();
  }
}

}  // namespace
