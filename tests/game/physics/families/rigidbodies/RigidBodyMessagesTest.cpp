// The messages and queries of rigid-body objects.
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "tests/game/physics/families/rigidbodies/RigidBodyObjectFixtures.h"

namespace {

using test::RigidBodyFamilyBuilder;
using test::RigidBodyScene;
using zyn::RigidBodyJointMessage;
using zyn::RigidBodyObject::HandleMessage;

// A three-atom object whose joints form a chain: world to atom 0, atom 0 to atom 1, atom 1 to atom
// 2. Messages go straight to HandleMessage, while questions go through the instance's general
// query call.
struct MessageScene {
  explicit MessageScene(uint16_t familyFlags = 0) {
    data.Joint({.type = 0, .atomA = -1, .atomB = 0})   // hinge (kind 1)
        .Joint({.type = 2, .atomA = 0, .atomB = 1})    // slider (kind 3)
        .Joint({.type = 4, .atomA = 1, .atomB = 2});   // ball (kind 5): no message axes
    // The family data must be complete before the scene is built from it, which is why the scene
    // is a pointer filled at the end of the constructor.
    data.Head().flags = familyFlags;
    // The two animations have different numbers so that the list of started ones shows which was
    // played.
    data.Head().animation = 4;
    data.Head().breakdownAnimation = 9;
    data.Engagement(10).Engagement(20);
    scene = std::make_unique<RigidBodyScene>(data, 3);
    zyn::RigidBodyObject::CreateAllJoints(scene->Object());
  }
  zyn::Instance& Object() { return scene->Object(); }
  zyn::RigidBodyObjectState& State() { return scene->State(); }
  bool Send(uint32_t id, const void* data) { return HandleMessage(Object(), id, data); }
  // A word message carries its value in the data pointer itself, so there is no record behind it
  // to read.
  bool SendWord(uint32_t id, uint32_t word) { return Send(id, zyn::AsMessageData(word)); }
  uintptr_t Ask(uint32_t id, const void* argument = nullptr) {
    return zyn::Instance::QueryWithData(&Object(), id, argument);
  }
  uintptr_t AskWord(uint32_t id, uintptr_t argument) { return Ask(id, reinterpret_cast<const void*>(argument)); }

  // Declared before the scene and therefore destroyed after it, as members go in reverse order.
  RigidBodyFamilyBuilder data;
  std::unique_ptr<RigidBodyScene> scene;
};

TEST(RigidBodyMessages, JointSettersTakeDegreesOrUnitsByTheJointsKind) {
  MessageScene s;
  zyn::PhysicsJoint& hinge = *s.scene->Joint(0);
  zyn::PhysicsJoint& slider = *s.scene->Joint(1);
  // The fields are the joint slot, the axis and then up to two values. Here hinge 0, axis 0, takes
  // -45 to 45 degrees, stored as plus and minus 0.7853982 radians.
  const RigidBodyJointMessage limits{0, 0, -45, 45};
  EXPECT_TRUE(s.Send(zyn::kEvObjectRigidBodySetJointLimitMinMax, &limits));
  float low, high;
  hinge.GetLimits(0, &low, &high);
  EXPECT_FLOAT_EQ(low, -0.7853982f);
  EXPECT_FLOAT_EQ(high, 0.7853982f);
  // A slider's axis is linear: 90 units per second over 30 frames is 3 per frame, before factor2.
  const RigidBodyJointMessage velocity{1, 0, 90, 0};
  s.Send(zyn::kEvObjectRigidBodySetJointMotorVelocity, &velocity);
  EXPECT_FLOAT_EQ(slider.motorSpeed[0], 3.0f * slider.factor2);
  const RigidBodyJointMessage hingeVelocity{0, 0, 90, 0};
  s.Send(zyn::kEvObjectRigidBodySetJointMotorVelocity, &hingeVelocity);
  // The factor is one degree in radians divided by 30 frames, so 90 degrees per second is stored
  // as about 0.05236 radians per frame, before factor2.
  EXPECT_FLOAT_EQ(hinge.motorSpeed[0], 90.0f * 0.00058177643f * hinge.factor2);
  const RigidBodyJointMessage force{1, 0, 250, 0};
  s.Send(zyn::kEvObjectRigidBodySetJointMotorMaxForce, &force);
  EXPECT_FLOAT_EQ(slider.motorMaxForce[0], 250.0f * slider.factor1);
  const RigidBodyJointMessage enable{0, 0, 1, 0};
  s.Send(zyn::kEvObjectRigidBodyEnableJointLimit, &enable);
  s.Send(zyn::kEvObjectRigidBodyEnableJointMotor, &enable);
  EXPECT_TRUE(hinge.IsLimitEnabled(0));
  EXPECT_TRUE(hinge.IsAxisFlagSet(0));
  s.Send(zyn::kEvObjectRigidBodyJointSetCollideConnected, &enable);
  EXPECT_NE(hinge.flags & zyn::PhysicsJoint::kKeepColliding, 0u);

  // The readouts: enabled bits, the target velocity in degrees per second, the limits in degrees.
  const int32_t axisRecord[2] = {0, 0};
  EXPECT_EQ(s.Ask(302, axisRecord), 1u);
  EXPECT_EQ(s.Ask(303, axisRecord), 90u);
  EXPECT_EQ(s.Ask(305, axisRecord), 1u);
  // The answer is an unsigned word, so a negative limit has to be cast back to signed before it is
  // compared.
  EXPECT_EQ(static_cast<intptr_t>(s.Ask(306, axisRecord)), -45);
  EXPECT_EQ(s.Ask(307, axisRecord), 45u);
  const int32_t sliderRecord[2] = {1, 0};
  EXPECT_EQ(s.Ask(303, sliderRecord), 90u);  // units per second
  EXPECT_EQ(s.Ask(304, sliderRecord), 250u);
}

TEST(RigidBodyMessages, BadJointRecordsAndKindsWithoutAxesChangeNothing) {
  MessageScene s;
  zyn::PhysicsJoint& ball = *s.scene->Joint(2);
  // Kept from before the bad messages, so the check does not depend on what speed a ball joint
  // starts with.
  const float speed = ball.motorSpeed[0];
  const RigidBodyJointMessage cases[] = {
      {2, 0, 90, 0},    // a kind without message axes
      {40, 0, 90, 0},   // no such slot
      {-1, 0, 90, 0},
      {0, 3, 90, 0},    // no such axis
      {0, -1, 90, 0},
      {5, 0, 90, 0},    // an empty slot
  };
  for (const RigidBodyJointMessage& bad : cases) {
    // True means that the message belongs to this family, not that it changed something. Bad
    // records and a null record are therefore still reported as handled.
    EXPECT_TRUE(s.Send(zyn::kEvObjectRigidBodySetJointMotorVelocity, &bad));
    EXPECT_TRUE(s.Send(zyn::kEvObjectRigidBodyEnableJointLimit, &bad));
  }
  EXPECT_EQ(ball.motorSpeed[0], speed);
  EXPECT_FALSE(s.scene->Joint(0)->IsLimitEnabled(0));
  EXPECT_TRUE(s.Send(zyn::kEvObjectRigidBodySetJointMotorVelocity, nullptr));
  const int32_t badAxis[2] = {0, 7};
  EXPECT_EQ(s.Ask(303, badAxis), 0u);
  EXPECT_EQ(s.Ask(306, nullptr), 0u);
  // Slot 31 exists but holds no joint, while 99 is past the slots; both read as 0.
  EXPECT_EQ(s.AskWord(266, 31), 0u);  // an empty slot
  EXPECT_EQ(s.AskWord(266, 99), 0u);
  EXPECT_FALSE(s.SendWord(0x12345678, 0));  // not this family's message
}

TEST(RigidBodyMessages, HidingReachesAllAtomsOrOne) {
  MessageScene s;
  s.SendWord(zyn::kEvActionHide, 1);
  EXPECT_EQ(s.scene->parts.hidden.size(), 3u);
  for (const auto& [atom, hidden] : s.scene->parts.hidden) EXPECT_TRUE(hidden) << atom;
  // Emptied so that the next count shows the single-atom message alone.
  s.scene->parts.hidden.clear();
  const zyn::RigidBodyHideAtomMessage one{2, 1};
  s.Send(zyn::kEvActionHideAtom, &one);
  EXPECT_EQ(s.scene->parts.hidden.size(), 1u);
  EXPECT_TRUE(s.scene->parts.hidden.at(2));
  EXPECT_TRUE(s.Send(zyn::kEvActionHideAtom, nullptr));
  // Atom 28 is the first index past the slots. No entry is added for it, so the count stays at 1.
  const zyn::RigidBodyHideAtomMessage past{28, 1};
  s.Send(zyn::kEvActionHideAtom, &past);
  EXPECT_EQ(s.scene->parts.hidden.size(), 1u);
}

TEST(RigidBodyMessages, DestroyingEveryJointBreaksTheObjectDownOnce) {
  MessageScene s(zyn::RigidBodyFamilyData::kBreakdownOnAllJoints);
  // Marked as animated beforehand, so that the breakdown has a running animation to stop before it
  // starts number 9.
  s.State().stateBits |= zyn::RigidBodyObjectState::kAnimated;
  s.scene->parts.held[1] = 1;  // atom 1 stays held
  s.SendWord(zyn::kEvObjectRigidBodyDestroyJoint, 0);
  s.SendWord(zyn::kEvObjectRigidBodyDestroyJoint, 1);
  // Two of the three joints are gone, and the breakdown waits for the last.
  EXPECT_EQ(s.scene->parts.stops, 0);
  EXPECT_EQ(s.AskWord(263, 1), 1u);
  // The index is reduced to its low five bits: 33 becomes 1, whose joint is destroyed, and 35
  // further down becomes 3.
  EXPECT_EQ(s.AskWord(263, 33), 1u);  // bit 1 again
  EXPECT_EQ(s.AskWord(263, 2), 0u);
  s.SendWord(zyn::kEvObjectRigidBodyDestroyJoint, 2);
  EXPECT_EQ(s.scene->parts.stops, 1);
  EXPECT_EQ(s.scene->parts.started, std::vector<uint8_t>{9});
  // The old animation's stop clears this bit and the start of the breakdown animation sets it
  // again, so it is still set at the end.
  EXPECT_NE(s.State().stateBits & zyn::RigidBodyObjectState::kAnimated, 0u);  // the breakdown animation plays
  s.SendWord(zyn::kEvObjectRigidBodyDestroyJoint, 2);  // already gone: nothing
  EXPECT_EQ(s.scene->parts.stops, 1);
  // One release for each joint destroyed. The repeated message for joint 2 finds an empty slot and
  // adds neither a release nor a second breakdown.
  EXPECT_EQ(s.scene->parts.soundsReleased, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.scene->Joint(i), nullptr);
  // Atoms 0 (joints 0 and 1) and 2 (joint 2) let go; atom 1 is held.
  EXPECT_EQ(s.scene->parts.released, (std::vector<uint32_t>{0, 0, 2}));
  EXPECT_EQ(s.AskWord(263, 35), 0u);  // bit 3
  // Slot 3 had no joint, so the bit is set by hand. The answer changes with it, which shows that
  // the query reads the destroyed bits and not the slots.
  s.State().destroyedJoints |= 1u << 3;
  EXPECT_EQ(s.AskWord(263, 35), 1u);
}

TEST(RigidBodyMessages, MotorsStartAndStopTheObjectsAnimationByTheFamilyFlags) {
  MessageScene s(zyn::RigidBodyFamilyData::kAnimateWithMotor | zyn::RigidBodyFamilyData::kStopAnimationWithMotor);
  const RigidBodyJointMessage on{0, 0, 1, 0};
  const RigidBodyJointMessage off{0, 0, 0, 0};
  s.Send(zyn::kEvObjectRigidBodyEnableJointMotor, &on);
  EXPECT_EQ(s.scene->parts.started, std::vector<uint8_t>{4});
  // The kAnimated bit is already set, so a second switch-on must not start the animation over
  // again.
  s.Send(zyn::kEvObjectRigidBodyEnableJointMotor, &on);  // already animated
  EXPECT_EQ(s.scene->parts.started.size(), 1u);
  s.Send(zyn::kEvObjectRigidBodyEnableJointMotor, &off);
  EXPECT_EQ(s.scene->parts.stops, 1);
  EXPECT_EQ(s.State().stateBits & zyn::RigidBodyObjectState::kAnimated, 0u);
}

TEST(RigidBodyMessages, WakingAndSleepingEveryAtomBody) {
  MessageScene s;
  EXPECT_EQ(s.Ask(258), 0u);
  // The word picks the direction: 0 puts the bodies to sleep and 1 wakes them. Query 258 answers 1
  // while they sleep.
  s.SendWord(zyn::kEvObjectRigidBodyWakeUp, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.scene->Body(i).IsAsleep()) << i;
  EXPECT_EQ(s.Ask(258), 1u);
  s.SendWord(zyn::kEvObjectRigidBodyWakeUp, 1);
  EXPECT_EQ(s.Ask(258), 0u);
  // Given per second and stored per frame: 30 becomes 1 and -60 becomes -2. The last atom is
  // checked, since the message has to reach past the first.
  const zyn::Vector3 velocity{30, 0, -60, 0};
  s.Send(zyn::kEvObjectRigidBodySetLinearVelocity, &velocity);
  EXPECT_FLOAT_EQ(s.scene->Body(2).linearVelocity.x, 1.0f);
  EXPECT_FLOAT_EQ(s.scene->Body(2).linearVelocity.z, -2.0f);
}

TEST(RigidBodyMessages, StateWordsSplineSettingsAndEngagement) {
  MessageScene s;
  // Has to come first, because the targeting and icon checks below read the flags through this
  // component.
  zyn::CreateGameFlagComponent(s.Object());
  s.SendWord(zyn::kEvObjectDisable, 0);
  EXPECT_NE(s.State().stateFlags & zyn::FamilyState::kDisabled, 0u);
  EXPECT_EQ(s.Ask(25), 1u);
  s.SendWord(zyn::kEvObjectEnable, 0);
  EXPECT_EQ(s.Ask(24), 1u);
  s.SendWord(zyn::kEvObjectTargetingDisable, 0);
  EXPECT_NE(s.Object().gameFlags->gameFlags & 0x10u, 0u);
  s.SendWord(zyn::kEvObjectTargetingEnable, 0);
  EXPECT_EQ(s.Object().gameFlags->gameFlags & 0x10u, 0u);
  s.SendWord(zyn::kEvObjectDIDSetIcon, 6);
  s.SendWord(zyn::kEvObjectDIDSetIcon, 7);  // not an icon
  // Icon 6 is kept as bit 6 of the word. The refused 7 sets no bit, so the word is exactly 64.
  EXPECT_EQ(s.Object().gameFlags->unusedWord, 1u << 6);
  s.SendWord(zyn::kEvObjectDIDResetIcon, 6);
  EXPECT_EQ(s.Object().gameFlags->unusedWord, 0u);

  s.SendWord(zyn::kEvObjectRigidBodySetSplineMaxMotorForce, 500);
  EXPECT_EQ(s.State().splineMaxForce, 500.0f);
  // The word travels unsigned but is read as signed. A force of -1 means no bound and becomes
  // FLT_MAX, and a speed of -60 per second becomes -2 per frame.
  s.SendWord(zyn::kEvObjectRigidBodySetSplineMaxMotorForce, static_cast<uint32_t>(-1));
  EXPECT_EQ(s.State().splineMaxForce, FLT_MAX);
  s.SendWord(zyn::kEvObjectRigidBodySetSplineVelocityOverride, static_cast<uint32_t>(-60));
  EXPECT_FLOAT_EQ(s.State().splineSpeed, -2.0f);
  s.SendWord(zyn::kEvObjectRigidBodySetSplineState, 3);
  EXPECT_EQ(s.Ask(314), 3u);
  // The message's value and the spline's play mode are numbered differently: 0 and 1 both give
  // mode 1, 2 gives 2, and 3 gives 0. The state keeps the value as it was sent.
  for (const auto& [value, mode] : {std::pair{0u, 1}, {1u, 1}, {2u, 2}, {3u, 0}}) {
    s.SendWord(zyn::kEvObjectRigidBodySetSplinePlayback, value);
    EXPECT_EQ(s.scene->splines.playMode, mode) << value;
    EXPECT_EQ(s.State().splinePlayback, value);
  }

  EXPECT_EQ(s.Ask(86), 0u);  // no default engagement
  s.SendWord(zyn::kEvObjectUseEngagementProperties, 20);
  // The records were added as 10 and 20, so id 20 is index 1. The answer is the address of the
  // record in the object's data.
  EXPECT_EQ(s.Ask(86), reinterpret_cast<uintptr_t>(s.State().data.EngagementAt(1)));
  s.SendWord(zyn::kEvObjectUseEngagementProperties, 30);  // none: unchanged
  // Neither an id without a record nor 0 clears the choice: record 20 stays in use.
  s.SendWord(zyn::kEvObjectUseEngagementProperties, 0);
  EXPECT_EQ(s.Ask(86), reinterpret_cast<uintptr_t>(s.State().data.EngagementAt(1)));
  const zyn::Vector3 shift{1, 2, 3, 0};
  s.Send(zyn::kEvControlRelocateLocal, &shift);
  EXPECT_EQ(s.State().origin.z, 3.0f);
}

TEST(RigidBodyQueries, CountsListsAndTheJointPointer) {
  MessageScene s;
  EXPECT_EQ(s.Ask(1), 32u);
  EXPECT_EQ(s.Ask(98), 0u);
  EXPECT_EQ(s.Ask(320), 3u);
  EXPECT_EQ(s.Ask(334), 3u);
  // The answer is the address of the state's own array, not of a copy.
  EXPECT_EQ(s.Ask(335), reinterpret_cast<uintptr_t>(s.State().atoms));
  EXPECT_EQ(s.AskWord(261, 1), reinterpret_cast<uintptr_t>(s.scene->Joint(1)));
  EXPECT_EQ(s.AskWord(261, 3), 0u);
  // No atom is answered as -1, because 0 is a valid atom index.
  EXPECT_EQ(s.Ask(255), static_cast<uintptr_t>(-1));  // no atom struck yet
  EXPECT_EQ(s.Ask(313), static_cast<uintptr_t>(zyn::kSplineBetween));
  EXPECT_EQ(s.AskWord(317, 2), 40u);  // atom 2's centre
  EXPECT_EQ(s.AskWord(319, 2), 50u);
  // The object has atoms 0 to 2, so atom 3 has no centre and reads as 0.
  EXPECT_EQ(s.AskWord(317, 3), 0u);
  // A hinge turned by a quarter turn about its axis reads about 90 degrees.
  zyn::PhysicsBody& door = s.scene->Body(0);
  door.SetOrientation(zyn::Quaternion{0.0f, 0.0f, 0.70710677f, 0.70710677f});
  // The sign depends on the direction in which the hinge measures, so it is dropped. The answer is
  // a whole number, and an angle a hair under 90 may come out as 89.
  const intptr_t degrees = std::abs(static_cast<intptr_t>(s.AskWord(266, 0)));
  EXPECT_TRUE(degrees == 89 || degrees == 90) << degrees;
}

}  // namespace
