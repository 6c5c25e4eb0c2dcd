// The game's driving and watching uber joints: the motorised section joint is a target drive
// on the section's body whose target the composite's track gives each step (and which pulls
// the body there), and a joint range is a watch on the composite's rigid-body component that
// reports through the composite's joint list, named by handle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsStepParams.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/components/UberCompositeScene.h"
#include "tests/support/UberJointFakes.h"

namespace {

using test::V;
namespace uber = zyn::uber_fixture;

using GameUberJointDrivesTest = test::UberCompositeScene;

TEST_F(GameUberJointDrivesTest, TheMotorisedJointAimsAtTheTrackAndPullsItsSectionThere) {
  zyn::UberJointDefinition& motorised = uber::Data().joints[uber::kMotorisedJoint];
  motorised.markerIndex = 0;  // motor mode 0: driven through the composite's first joint
  motorised.trackMode = 2;
  uber::PutWord<int32_t>(motorised, zyn::UberMotorisedLayout::kForceLimit, 300);
  uber::PutWord<float>(motorised, zyn::UberMotorisedLayout::kDriveLimitLow, 500.0f);
  uber::PutWord<float>(motorised, zyn::UberMotorisedLayout::kDriveLimitHigh, 600.0f);
  zyn::Instance& cart = scene.Object(V(0, 0, 4));
  HangSection(cart, 2);
  ASSERT_TRUE(composite->joints.Add(*composite, uber::kMotorisedJoint));

  zyn::PhysicsJoint* joint = ListedJoint(0);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kTargetDrive));
  EXPECT_EQ(joint->bodyB, zyn::FindRigidbodyComponent(&cart)->body);
  zyn::Vector3 anchor;
  joint->GetAnchorBWorld(&anchor);
  EXPECT_FLOAT_EQ(anchor.z, 10.0f) << "at the composite's marker 0 (its own place here)";

  zyn::PhysicsStepParams step = {};
  step.timeStep = 0.5f;
  // Inside the step the joint only posts its section's track step: game code runs after it.
  zyn::PhysicsWorld& world = *zyn::JointWorld();
  joint->PrepareRows(step);
  EXPECT_FLOAT_EQ(track.advanced, 0.0f) << "nothing of the game ran inside the step";
  ASSERT_EQ(world.Commands().Count(), 1u);
  world.Commands().RunAll(world);
  EXPECT_FLOAT_EQ(track.advanced, 0.5f) << "direction 0 advances by the step";
  // The next step aims at what the section gave.
  joint->PrepareRows(step);
  world.Commands().RunAll(world);
  EXPECT_FLOAT_EQ(joint->target.position.x, 6.0f);
  EXPECT_FLOAT_EQ(joint->target.direction.x, 1.0f) << "the tangent, normalised";
  EXPECT_FLOAT_EQ(joint->target.speed, 2.0f) << "the tangent's length";
  EXPECT_FLOAT_EQ(joint->target.lowerBound, -300.0f);
  EXPECT_FLOAT_EQ(joint->target.upperBound, 300.0f);
  EXPECT_FLOAT_EQ(joint->target.maxForce, 500.0f);
  EXPECT_FLOAT_EQ(joint->target.maxTorque, 600.0f);

  // Each step of the world asks again: across the tangent the cart's joint point (where the
  // composite's marker was, 6 above its centre) is held on the track's point against gravity.
  track.point = V(4, 0, 7);
  for (int frame = 0; frame < 60; ++frame) {
    scene.client.BeginFrame();
    scene.client.AdvanceStepPhases(1.0f, 5);
    scene.client.FinishStep();
  }
  test::ScriptedTick() = 0;
  EXPECT_GT(track.advanced, 30.0f);
  joint->GetAnchorBWorld(&anchor);
  EXPECT_NEAR(anchor.z, 7.0f, 0.1f);
  EXPECT_NEAR(anchor.y, 0.0f, 0.1f);
}

TEST_F(GameUberJointDrivesTest, AMotorisedJointNeedsItsSectionsBody) {
  zyn::Instance& bodiless = scene.Object(V(0, 0, 4), false);
  HangSection(bodiless, 2);
  EXPECT_FALSE(composite->joints.Add(*composite, uber::kMotorisedJoint));
  EXPECT_EQ(scene.WorldJoints(), 0u);
}

TEST_F(GameUberJointDrivesTest, AJointRangeIsAWatchReportedThroughTheCompositesList) {
  zyn::Instance& top = scene.Object(V(0, 0, 12));
  zyn::Instance& base = scene.Object(V(0, 0, 8));
  HangSection(top, 0);
  HangSection(base, 1);
  ASSERT_TRUE(composite->joints.Add(*composite, uber::kBreakingHinge));
  // Range record 0 (for kind 1): axis 0 between -1 and 1.
  zyn::UberJointRange& range = uber::Data().ranges[0];
  const uint32_t axis = 0;
  const float bounds[2] = {-1.0f, 1.0f};
  std::memcpy(range.reserved01 + 3, &axis, sizeof axis);
  std::memcpy(range.reserved01 + 7, bounds, sizeof bounds);

  EXPECT_FALSE(composite->joints.SetRange(*composite, uber::kBreakingHinge, 7, 1, 0, true))
      << "no rigid-body component on the composite: no range";
  zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(compositeInstance, nullptr);
  ASSERT_TRUE(composite->joints.SetRange(*composite, uber::kBreakingHinge, 7, 1, 0, true));
  ASSERT_EQ(rigid->WatchCount(), 1u);
  const zyn::JointWatch& watch = rigid->Watch(0);
  EXPECT_EQ(watch.mode, 7u) << "the key";
  EXPECT_EQ(watch.jointId, 0u) << "the list index, found by the composite's query 262";
  EXPECT_FLOAT_EQ(watch.low, -1.0f);
  EXPECT_FLOAT_EQ(watch.high, 1.0f);

  // The watch reads the listed joint; leaving and re-entering the range reach the scripts.
  test::RecordingUberJoints recorded;
  {
    zyn::ScopedService<zyn::UberJointParts> record(zyn::UberJointPartsSlot(), recorded);
    rigid->UpdateJointWatches();  // the first test: in range, nothing said
    EXPECT_TRUE(recorded.log.empty());
    watch.callback(watch.mode, watch.jointId, watch.userA, watch.axis, watch.userB, 0, watch.userC, watch.userD);
    watch.callback(watch.mode, watch.jointId, watch.userA, watch.axis, watch.userB, 1, watch.userC, watch.userD);
  }
  const std::string baseId = std::to_string(base.uniqueId);
  const std::string compositeId = std::to_string(compositeInstance.uniqueId);
  EXPECT_EQ(recorded.log, (std::vector<std::string>{"left 7 0 0 on " + baseId, "left 7 0 0 on " + compositeId,
                                                    "reached 7 0 0 on " + baseId, "reached 7 0 0 on " + compositeId}));

  ASSERT_TRUE(composite->joints.SetRange(*composite, uber::kBreakingHinge, 7, 1, 0, false));
  EXPECT_EQ(rigid->WatchCount(), 0u) << "the key's watch goes";
}

TEST_F(GameUberJointDrivesTest, ARangeReportForAGoneCompositeIsDropped) {
  zyn::Instance& top = scene.Object(V(0, 0, 12));
  zyn::Instance& base = scene.Object(V(0, 0, 8));
  HangSection(top, 0);
  HangSection(base, 1);
  ASSERT_TRUE(composite->joints.Add(*composite, uber::kBreakingHinge));
  zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(compositeInstance, nullptr);
  ASSERT_TRUE(composite->joints.SetRange(*composite, uber::kBreakingHinge, 3, 1, 0, true));
  const zyn::JointWatch watch = rigid->Watch(0);
  test::RecordingUberJoints recorded;
  zyn::ScopedService<zyn::UberJointParts> record(zyn::UberJointPartsSlot(), recorded);
  watch.callback(watch.mode, watch.jointId, 0, 0, watch.userB, 1, watch.userC, watch.userD + 1);
  EXPECT_TRUE(recorded.log.empty()) << "a stale handle names no composite";
}

}  // namespace
