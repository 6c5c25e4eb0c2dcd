// The physics joint component: joints made by type from the definition table, gears, ropes
// and pulleys, the other side's record, destroys (also while the step is locked), releases,
// limits, motors, ranges and the queries; the table check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/JointKindServices.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RopeScene.h"
#include "tests/game/physics/components/ComponentFixtures.h"

namespace {

using test::JointEvents;
using test::JointTableBuilder;
using test::V;
using zyn::JointType;
using zyn::PhysicsJointEventPayload;

// Fields other than these two keep their value-initialised state; a pulley request also fills
// bodyMarkerRef itself, after this returns.
zyn::JointAnchorSpec Spec(uint8_t marker) {
  zyn::JointAnchorSpec spec{};
  spec.kind = zyn::JointAnchorSpec::kModelMarker;
  spec.marker = marker;
  return spec;
}

TEST(JointDefs, TypesMapToTheirKindsAndTablesAreCheckedOnce) {
  // The position in this array is the type number, so the order matters: entry 11 is the gear, 12
  // the pulley, 13 the rope. The loop below runs up to and including kLastJointType; a type added
  // after 13 needs its kind appended here, or the loop reads past the end.
  const zyn::JointKind kinds[] = {zyn::JointKind::kHinge, zyn::JointKind::kCylinder, zyn::JointKind::kSlider,
                                  zyn::JointKind::kPlanar, zyn::JointKind::kBall, zyn::JointKind::kUniversal,
                                  zyn::JointKind::kSlidingUniversal, zyn::JointKind::kOrientationLock,
                                  zyn::JointKind::kFixed, zyn::JointKind::kPointVelocityDrive,
                                  zyn::JointKind::kTargetDrive, zyn::JointKind::kGear, zyn::JointKind::kPulley,
                                  zyn::JointKind::kRope};
  for (uint32_t type = 0; type <= zyn::kLastJointType; ++type) EXPECT_EQ(zyn::JointTypeToKind(type), kinds[type]) << type;
  EXPECT_EQ(zyn::JointTypeToKind(14), zyn::JointKind::kNone);
  // The request class says which form a creation request takes: 3 for gears, 2 for pulleys, 1 for
  // ropes and 0 for the generic types. The creation tests below pass these same numbers in their
  // requests.
  EXPECT_EQ(zyn::RequestClassOf(11), 3u);
  EXPECT_EQ(zyn::RequestClassOf(12), 2u);
  EXPECT_EQ(zyn::RequestClassOf(13), 1u);
  EXPECT_EQ(zyn::RequestClassOf(4), 0u);

  // Each case builds a hinge, a rope and a hinge range, then spoils what it names.
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each receives the builder
    // after the hinge, the rope and the range are in it, and may spoil the builder before Build or
    // the table after it.
    zyn::JointDefTable* (*make)(JointTableBuilder&);
    bool valid;
  };
  // A bad type goes in through the builder, while null pointers and the count are written into the
  // finished table. The count case has no definitions behind the extra number, so the check has to
  // refuse it without walking that many.
  const Case cases[] = {
      {"as built", [](JointTableBuilder& b) { return b.Build(); }, true},
      {"type 14", [](JointTableBuilder& b) { b.Add(JointType::kHinge).type = 14; return b.Build(); }, false},
      {"target drive", [](JointTableBuilder& b) { b.Add(JointType::kTargetDrive); return b.Build(); }, false},
      {"no definitions", [](JointTableBuilder& b) { zyn::JointDefTable* t = b.Build(); t->definitions = nullptr; return t; }, false},
      {"too many", [](JointTableBuilder& b) { zyn::JointDefTable* t = b.Build(); t->count = zyn::kMaxJointDefs + 1; return t; }, false},
      {"ranges without array", [](JointTableBuilder& b) { zyn::JointDefTable* t = b.Build(); t->ranges = nullptr; return t; }, false},
      {"range type 20", [](JointTableBuilder& b) { b.Range(JointType::kHinge).type = 20; return b.Build(); }, false},
  };
  for (const Case& c : cases) {
    // A new builder for each case keeps one case's damage out of the next.
    JointTableBuilder builder;
    builder.Add(JointType::kHinge);
    builder.Add(JointType::kRope);
    builder.Range(JointType::kHinge);
    // Starts null so that both outcomes show: a valid table must leave it untouched, a refused one
    // must set a reason.
    const char* why = nullptr;
    EXPECT_EQ(zyn::ValidateJointDefTable(*c.make(builder), &why), c.valid) << c.what;
    EXPECT_EQ(why != nullptr, !c.valid) << c.what;
  }
}

// Gives each test a door at the origin, a frame 20 above it and a builder already holding the ten
// generic definitions. The tests then add what they need, make the door's component through
// Joints() and request joints by definition index.
struct JointTest : ::testing::Test {
  JointTest() {
    // The order follows the type numbers 0 to 9, so a generic definition's index equals its type.
    // The first definition a test adds itself gets index 10, which is why the gear, rope and
    // pulley requests name 10.
    for (JointType type : {JointType::kHinge, JointType::kCylinder, JointType::kSlider, JointType::kPlanar,
                           JointType::kBall, JointType::kUniversal, JointType::kSlidingUniversal,
                           JointType::kOrientationLock, JointType::kFixed, JointType::kPointVelocityDrive}) {
      builder.Add(type);
    }
  }
  // The table is built here, so the gear, rope and pulley tests add their definitions before this
  // call. The result is dereferenced at once: the pool must still have room for the door.
  zyn::PhysicsJointComponent& Joints() { return *zyn::CreatePhysicsJointComponent(door, builder.Build()); }
  // The request points at the fixture's otherSpec, not at a copy, so a test that changes otherSpec
  // changes its later requests too. Both trailing points stay null; the rope and pulley tests call
  // CreateJoint directly to give one.
  bool Make(zyn::PhysicsJointComponent& joints, uint16_t index, zyn::Instance* other, uint32_t requestClass = 0) {
    return joints.CreateJoint(zyn::JointRequest{index, requestClass, &otherSpec}, other, nullptr, nullptr);
  }

  // Must stay declared before door and frame: members are initialised in declaration order, and
  // both references come from this scene.
  test::JointScene scene;
  zyn::Instance& door = scene.Object(V(0, 0, 0));
  zyn::Instance& frame = scene.Object(V(0, 0, 20));
  JointTableBuilder builder;
  zyn::JointAnchorSpec otherSpec = Spec(2);
};

TEST_F(JointTest, GenericTypesMakeTheirKindsBetweenTheOwnerAndTheOther) {
  zyn::PhysicsJointComponent& joints = Joints();
  zyn::PhysicsBody* doorBody = zyn::FindRigidbodyComponent(&door)->body;
  zyn::PhysicsBody* frameBody = zyn::FindRigidbodyComponent(&frame)->body;
  // The definition index and the type are the same number here, so one loop variable serves for
  // the request, the lookup and the expected kind.
  for (uint16_t type = 0; type <= 9; ++type) {
    ASSERT_TRUE(Make(joints, type, &frame)) << type;
    const zyn::PhysicsJoint* joint = joints.FindJoint(type);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointTypeToKind(type))) << type;
    EXPECT_EQ(joint->bodyA, doorBody);   // the owner's body is side A with another instance
    EXPECT_EQ(joint->bodyB, frameBody);
    // One event for each creation and no more: after type 3 the list holds four.
    ASSERT_EQ(JointEvents().size(), type + 1u);
    EXPECT_EQ(JointEvents().back().kind, PhysicsJointEventPayload::kCreated);
    EXPECT_EQ(JointEvents().back().jointIndex, type);
  }
  EXPECT_EQ(joints.LiveCount(), 10u);
  // The test never gave the frame a component. The first joint made to it brought one into being,
  // and all ten joints are recorded there.
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&frame)->IncomingCount(), 10u);
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&frame)->definitions, nullptr);  // made to receive

  // The queries: the count, the joint by entry and by index, 0 past the end.
  EXPECT_EQ(joints.Answer(zyn::kJointCountQuery, 0), 10u);
  // The low 16 bits carry the joint index: 0x10003 asks for index 3, and the bit above them must
  // not disturb the lookup.
  EXPECT_EQ(joints.Answer(zyn::kJointOfIndexQuery, 0x10003), reinterpret_cast<uintptr_t>(joints.FindJoint(3)));
  // This query counts entries rather than definition indexes. The joints were made in index order,
  // so entry 9 is also index 9, and entry 10 is the first past the end.
  EXPECT_EQ(joints.Answer(zyn::kJointOfEntryQuery, 9), reinterpret_cast<uintptr_t>(joints.FindJoint(9)));
  EXPECT_EQ(joints.Answer(zyn::kJointOfEntryQuery, 10), 0u);
  EXPECT_EQ(joints.Answer(7, 0), 0u);
  EXPECT_EQ(zyn::PhysicsJointQuery(scene.Object(V(5, 5, 5)), zyn::kJointCountQuery), 0u);  // no joints at all
}

TEST_F(JointTest, NoJointIsMadeOfTheTargetDriveKind) {
  zyn::LeastJointKindServices services;
  zyn::Matrix anchor;
  anchor.SetIdentity();
  const uint32_t before = scene.WorldJoints();
  zyn::PhysicsBody* body = zyn::FindRigidbodyComponent(&door)->body;
  // The arguments match those of the hinge call below, which succeeds. The refusal therefore comes
  // from the kind, not from the missing body A or the identity anchor.
  EXPECT_EQ(services.CreateJointByKind(scene.World(), zyn::JointKind::kTargetDrive, nullptr, body, anchor), nullptr);
  EXPECT_EQ(scene.WorldJoints(), before);
  EXPECT_NE(services.CreateJointByKind(scene.World(), zyn::JointKind::kHinge, nullptr, body, anchor), nullptr);
}

TEST_F(JointTest, AJointToTheWorldHangsTheOwnersBodyOnNothing) {
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 0, nullptr));
  // The sides are swapped compared with a joint to another instance: there the owner's body is
  // side A, here it is side B and side A stays empty.
  EXPECT_EQ(joints.FindJoint(0)->bodyA, nullptr);
  EXPECT_EQ(joints.FindJoint(0)->bodyB, zyn::FindRigidbodyComponent(&door)->body);
  EXPECT_FLOAT_EQ(joints.FindJoint(0)->anchorB.x, 10.0f);  // marker 1 of model 0
}

TEST_F(JointTest, RefusedRequestsKeepNothingAndSendNothing) {
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 0, &frame));
  // Drops the event of the joint just made, so that the empty list checked below speaks for the
  // refusals alone.
  JointEvents().clear();
  const uint32_t before = scene.WorldJoints();
  EXPECT_FALSE(Make(joints, 0, &frame));      // already live
  // Definition 1 is a cylinder, whose class is 0; a request of class 1 does not fit it and is
  // refused although the index is free.
  EXPECT_FALSE(Make(joints, 1, &frame, 1));   // the class of ropes
  EXPECT_FALSE(Make(joints, 10, &frame));     // beyond the table
  otherSpec.marker = 9;
  builder.Add(JointType::kHinge, 7);          // a marker the model does not have
  EXPECT_FALSE(zyn::FindPhysicsJointComponent(&door)->CreateJoint({10, 0, &otherSpec}, &frame, nullptr, nullptr));
  zyn::Instance& bodiless = scene.Object(V(9, 9, 9), false);
  EXPECT_FALSE(Make(joints, 2, &bodiless));   // no body on side B
  EXPECT_TRUE(JointEvents().empty());
  EXPECT_EQ(scene.WorldJoints(), before);
  // The one joint left is the joint made at the start; the refused requests neither added to it
  // nor replaced it.
  EXPECT_EQ(joints.LiveCount(), 1u);
  zyn::PhysicsJointComponent* receiver = zyn::FindPhysicsJointComponent(&frame);
  // The frame's component exists only because the door made a joint to it. It has no definitions,
  // so even index 0 is refused.
  EXPECT_FALSE(receiver->CreateJoint({0, 0, &otherSpec}, &door, nullptr, nullptr));  // no table
}

TEST_F(JointTest, AGearBetweenTheOthersSliderAndTheOwnersHingeTakesItsRatioInDegrees) {
  zyn::JointDef& gear = builder.Add(JointType::kGear);
  // A gear couples two existing joints. Its definition names the owner's joint by index, while the
  // request names the other instance's joint.
  JointTableBuilder::PutHalf(gear, zyn::JointDef::kGearOwnIndex, 0);  // the owner's hinge
  JointTableBuilder::PutFloat(gear, zyn::JointDef::kRatio, 90.0f);
  zyn::PhysicsJointComponent& joints = Joints();
  JointTableBuilder frameBuilder;
  frameBuilder.Add(JointType::kSlider);
  frameBuilder.Add(JointType::kHinge);
  zyn::PhysicsJointComponent* frameJoints = zyn::CreatePhysicsJointComponent(frame, frameBuilder.Build());
  // The joints to be coupled are made first: the owner's hinge, then the frame's slider and hinge,
  // each hung from the world.
  ASSERT_TRUE(Make(joints, 0, nullptr));
  ASSERT_TRUE(frameJoints->CreateJoint({0, 0, &otherSpec}, nullptr, nullptr, nullptr));
  ASSERT_TRUE(frameJoints->CreateJoint({1, 0, &otherSpec}, nullptr, nullptr, nullptr));

  // For class 3 the request's pointer leads to a 16-bit joint index in the other component, not to
  // an anchor spec as in the generic requests.
  uint16_t slider = 0;
  ASSERT_TRUE(joints.CreateJoint({10, 3, &slider}, &frame, nullptr, nullptr));
  const zyn::PhysicsJoint* joint = joints.FindJoint(10);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kGear));
  // Against a slider the ratio is converted to radians: 90 * pi / 180 = 1.5707963.
  EXPECT_NEAR(joint->jointParams[2], 1.5707963f, 1e-5f);  // 90 degrees
  const float degreesRatio = joint->jointParams[2];

  // A live index refuses a second creation, so the gear is destroyed before definition 10 is used
  // again.
  joints.DestroyJoint(10);
  uint16_t hinge = 1;
  ASSERT_TRUE(joints.CreateJoint({10, 3, &hinge}, &frame, nullptr, nullptr));
  // Between two hinges the ratio stays as written, 90. Dividing 1.5707963 by 90 gives 0.0174533,
  // the radians in one degree.
  EXPECT_NEAR(degreesRatio / joints.FindJoint(10)->jointParams[2], 0.017453292f, 1e-6f);

  uint16_t missing = 5;
  // Frees index 10 first, so that the refusals below come from the missing joint and the missing
  // instance, not from an index still live.
  joints.DestroyJoint(10);
  EXPECT_FALSE(joints.CreateJoint({10, 3, &missing}, &frame, nullptr, nullptr));
  EXPECT_FALSE(joints.CreateJoint({10, 3, &slider}, nullptr, nullptr, nullptr));  // a gear needs the other
}

TEST_F(JointTest, ARopeOfCoincidentAnchorsIsAtLeastAThousandthLongAndItsRopeIsDrawnWhenUpdated) {
  builder.Add(JointType::kRope, 1);
  zyn::PhysicsJointComponent& joints = Joints();
  frame.position = V(10, 0, 0);  // the frame's marker 0 lies on the door's marker 1
  zyn::JointAnchorSpec atFrame = Spec(0);
  ASSERT_TRUE(joints.CreateJoint({10, 1, &atFrame}, &frame, nullptr, nullptr));
  const zyn::PhysicsJoint* rope = joints.FindJoint(10);
  EXPECT_EQ(rope->kind, static_cast<uint8_t>(zyn::JointKind::kRope));
  // Parameter 4 holds the rope's length. The anchors lie 0 apart, and the length is raised to the
  // minimum of 0.001.
  EXPECT_FLOAT_EQ(rope->jointParams[4], 0.001f);
  const zyn::PhysicsJointEntry* entry = joints.FindEntry(10);
  ASSERT_NE(entry->renderable, nullptr);
  // The renderable is made together with the joint but stays hidden until Update has given it its
  // ends.
  EXPECT_FALSE(entry->renderable->visible);
  joints.Update();
  EXPECT_TRUE(entry->renderable->visible);
  EXPECT_EQ(entry->renderable->refreshes, 1u);
  EXPECT_FLOAT_EQ(entry->renderable->ends[0].x, 10.0f);

  // To the world at a given point: the owner's body on a rope to that point.
  joints.DestroyJoint(10);
  const zyn::Vector3 hook = V(10, 0, 50);
  // With no other instance the given point replaces the other side's anchor, so the spec may be
  // null. The door's marker 1 is at (10, 0, 0) and the hook at (10, 0, 50), hence the length of
  // 50.
  ASSERT_TRUE(joints.CreateJoint({10, 1, nullptr}, nullptr, &hook, nullptr));
  EXPECT_EQ(joints.FindJoint(10)->bodyA, nullptr);
  EXPECT_FLOAT_EQ(joints.FindJoint(10)->jointParams[4], 50.0f);
}

TEST_F(JointTest, APulleyRunsBetweenBothBodiesOverTheirFixedPoints) {
  zyn::JointDef& pulley = builder.Add(JointType::kPulley);
  pulley.bytes[0] = 0;  // model
  pulley.bytes[1] = 1;  // anchor marker
  pulley.bytes[2] = 3;  // fixed-point marker
  JointTableBuilder::PutFloat(pulley, zyn::JointDef::kRatio, 2.0f);
  zyn::PhysicsJointComponent& joints = Joints();
  zyn::JointAnchorSpec otherSide = Spec(1);
  // The other side's fixed point is named by the request, whereas the owner's is named by the
  // definition, in byte 2 above.
  otherSide.bodyMarkerRef[0] = 2;  // its fixed-point marker
  const zyn::Vector3 above = V(0, 0, 100);
  ASSERT_TRUE(joints.CreateJoint({10, 2, &otherSide}, &frame, &above, nullptr));
  const zyn::PhysicsJoint* joint = joints.FindJoint(10);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kPulley));
  // The definition names marker 3 for the owner's fixed point, but a point passed with the request
  // takes its place, so z is 100.
  EXPECT_FLOAT_EQ(joint->axesA[0].z, 100.0f);  // point A given stands for the owner's fixed point
  EXPECT_FLOAT_EQ(joint->axesB[0].x, 20.0f);   // the frame's marker 2
  EXPECT_NE(joints.FindEntry(10)->renderable, nullptr);
  zyn::Instance& bodiless = scene.Object(V(9, 9, 9), false);
  // Index 10 has to be free again, so that the missing body is what refuses the next request.
  joints.DestroyJoint(10);
  EXPECT_FALSE(joints.CreateJoint({10, 2, &otherSide}, &bodiless, &above, nullptr));
}

TEST_F(JointTest, DestroyingSendsTheEventFreesTheJointAndTheOtherSidesRecord) {
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 4, &frame));
  // Counted after the creation, so the destroy must lower it by exactly one.
  const uint32_t made = scene.WorldJoints();
  joints.DestroyJoint(4);
  EXPECT_EQ(scene.WorldJoints(), made - 1);
  EXPECT_EQ(joints.LiveCount(), 0u);
  EXPECT_EQ(zyn::FindPhysicsJointComponent(&frame)->IncomingCount(), 0u);
  // The first event is the creation's, the second the destroy's; a destroy of an index with no
  // live joint adds no third.
  ASSERT_EQ(JointEvents().size(), 2u);
  EXPECT_EQ(JointEvents()[1].kind, PhysicsJointEventPayload::kDestroyed);
  EXPECT_EQ(JointEvents()[1].jointIndex, 4u);
  joints.DestroyJoint(4);  // nothing live: nothing
  EXPECT_EQ(JointEvents().size(), 2u);
}

TEST_F(JointTest, ADestroyAskedDuringTheLockedStepRunsOnceAfterIt) {
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 4, &frame));
  zyn::PhysicsWorld& world = scene.World();
  // After SolveStep and until EndStep the step is locked. A destroy asked in between is held back,
  // so the joint can still be found until EndStep carries it out.
  world.BeginStep(false);
  world.SolveStep(0.0f, false);
  joints.DestroyJoint(4);
  EXPECT_NE(joints.FindJoint(4), nullptr);  // still there inside the step
  world.EndStep();
  EXPECT_EQ(joints.FindJoint(4), nullptr);

  // A later joint of the same index outlives the next steps.
  ASSERT_TRUE(Make(joints, 4, &frame));
  // The new joint reuses index 4. A destroy request left over from the first step would take it
  // away here, so a further step and an Update must both leave it alone.
  world.BeginStep(false);
  world.SolveStep(0.0f, false);
  world.EndStep();
  joints.Update();
  EXPECT_NE(joints.FindJoint(4), nullptr);
}

TEST_F(JointTest, WhenTheOtherSideCannotRecordTheJointTheCreationFailsWhole) {
  zyn::PhysicsJointComponent& joints = Joints();
  std::vector<zyn::Instance*> fillers;
  // The door's component already takes one place, and the fillers take the rest. The frame has
  // none yet, so the receiver it would need for the door's joint cannot be made.
  while (zyn::PhysicsJointComponentArray().Count() < zyn::kPhysicsJointComponentCapacity) {
    fillers.push_back(&scene.instances.Add(5000 + static_cast<uint32_t>(fillers.size())));
    ASSERT_NE(zyn::CreatePhysicsJointComponent(*fillers.back(), nullptr), nullptr);
  }
  const uint32_t before = scene.WorldJoints();
  EXPECT_FALSE(Make(joints, 0, &frame));
  EXPECT_EQ(scene.WorldJoints(), before);  // the joint made before the failure went back
  EXPECT_EQ(joints.LiveCount(), 0u);
  EXPECT_TRUE(JointEvents().empty());
}

TEST_F(JointTest, LeavingFreesOwnJointsAndDropsThoseOthersMadeToIt) {
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 0, &frame));
  ASSERT_TRUE(Make(joints, 1, nullptr));
  // The frame goes: the door drops its entry (the world frees the joint with the frame's body).
  zyn::RemovePhysicsJointComponent(frame);
  EXPECT_EQ(joints.LiveCount(), 1u);
  EXPECT_EQ(joints.FindEntry(0), nullptr);
  // The world freeing a joint with its body clears the entry's joint.
  scene.World().RemoveBody(zyn::FindRigidbodyComponent(&door)->body);
  // The entry outlives its joint: FindJoint returns null while LiveCount still says 1. The count
  // is one of entries, so a counted entry need not have a joint behind it.
  EXPECT_EQ(joints.FindJoint(1), nullptr);
  EXPECT_EQ(joints.LiveCount(), 1u);

  ASSERT_TRUE(Make(joints, 2, &scene.Object(V(3, 3, 3))));
  zyn::RemovePhysicsJointComponent(door);
  EXPECT_EQ(scene.WorldJoints(), 0u);
}

// Records what the joint services are asked to apply.
class RecordingJointServices final : public zyn::JointKindServices {
 public:
  // Creation is passed on to the plain services because the test needs real joints, with bodies to
  // wake and motor flags to read. Parameters, limits and motors are only recorded.
  zyn::PhysicsJoint* CreateJointByKind(zyn::PhysicsWorld& world, zyn::JointKind kind, zyn::PhysicsBody* a,
                                       zyn::PhysicsBody* b, const zyn::Matrix& anchor) override {
    return least.CreateJointByKind(world, kind, a, b, anchor);
  }
  void ApplyParameters(zyn::PhysicsJoint&, zyn::JointKind, const uint8_t*) override { ++parameters; }
  void ApplyLimitSet(zyn::PhysicsJoint&, zyn::JointKind, const zyn::JointAxisSet& set) override {
    // The first byte identifies the set: the test asks for set 2 and expects to find 2 recorded
    // here.
    limits.push_back(set.bytes[0]);
  }
  void ApplyMotorSet(zyn::PhysicsJoint&, zyn::JointKind, const zyn::JointAxisSet& set) override {
    motors.push_back(set.bytes[0]);
  }
  void PlayEffects(zyn::Instance& instance, const uint8_t*, const zyn::Vector3&) override { effectsOn = &instance; }

  zyn::LeastJointKindServices least;
  int parameters = 0;
  std::vector<int> limits, motors;
  zyn::Instance* effectsOn = nullptr;
};

TEST_F(JointTest, LimitsAndMotorsComeFromTheTablesSetsAndMotorsSwitchTheKindsAxes) {
  RecordingJointServices services;
  // The services are declared before this scope object, so they are destroyed after it and outlast
  // their use.
  zyn::ScopedService<zyn::JointKindServices> use(zyn::JointKindServicesSlot(), services);
  // Three sets have the indexes 0 to 2, which makes 3 the first index to be refused.
  builder.Sets(3);
  std::vector<uint8_t> effects(4);
  zyn::JointDef& played = builder.Add(JointType::kHinge);
  played.playEffects = 1;
  played.effects = effects.data();
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 0, &frame));
  EXPECT_EQ(services.parameters, 1);
  joints.SetJointLimits(0, 2);
  joints.SetJointLimits(0, 3);  // no such set
  // The request for set 3 reached no service, and the entry below still names set 2.
  EXPECT_EQ(services.limits, std::vector<int>{2});
  EXPECT_EQ(joints.FindEntry(0)->limitSet, 2);
  // -1 stands for no set chosen; giving the joint limits leaves its motor side as it was.
  EXPECT_EQ(joints.FindEntry(0)->motorSet, -1);
  zyn::PhysicsJoint* hinge = joints.FindJoint(0);
  // Put to sleep on purpose, so that the check below can tell that switching the motor on wakes
  // the body.
  hinge->bodyA->Sleep();
  joints.SetJointMotor(0, 1, true);
  EXPECT_EQ(services.motors, std::vector<int>{1});
  EXPECT_NE(hinge->flags & zyn::PhysicsJoint::MotorBit(0), 0u);
  EXPECT_FALSE(hinge->bodyA->IsAsleep());
  joints.EnableJointMotor(0, false);
  EXPECT_EQ(hinge->flags & zyn::PhysicsJoint::MotorBit(0), 0u);

  // Definition 0 does not ask for effects, so none have played so far. Definition 10 does, and
  // they play on the owner, not on the other instance.
  EXPECT_EQ(services.effectsOn, nullptr);
  ASSERT_TRUE(Make(joints, 10, &frame));
  EXPECT_EQ(services.effectsOn, &door);
}

TEST_F(JointTest, ARangeWatchOnTheOwnersBodyReportsEnteringAndLeaving) {
  zyn::JointRangeDef& range = builder.Range(JointType::kHinge);
  const float low = -10.0f;
  // The axis field is copied into byte by byte because the bound's bit pattern is wanted; an
  // assignment could convert the value instead.
  std::memcpy(&range.axis, &low, sizeof(low));  // a hinge keeps its low bound in the axis word
  range.words[0] = 10.0f;
  range.selector = 0;
  builder.Range(JointType::kSlider);
  zyn::PhysicsJointComponent& joints = Joints();
  ASSERT_TRUE(Make(joints, 0, &frame));
  zyn::GetObjectComponent(&door)->handlers.query = [](zyn::Instance* i, uint32_t id) { return zyn::PhysicsJointQuery(*i, id); };
  zyn::RigidbodyComponent* rigid = zyn::FindRigidbodyComponent(&door);
  // The second argument is the index in the table's range list: 0 is the hinge range, 1 the slider
  // range.
  joints.EnableJointRange(0, 1, true);  // the slider's range does not fit a hinge
  EXPECT_EQ(rigid->WatchCount(), 0u);
  joints.EnableJointRange(0, 0, true);
  ASSERT_EQ(rigid->WatchCount(), 1u);
  EXPECT_FLOAT_EQ(rigid->Watch(0).low, -10.0f);
  EXPECT_FLOAT_EQ(rigid->Watch(0).high, 10.0f);
  // Removes the creation event, so that what is found below comes from the watch.
  JointEvents().clear();
  rigid->UpdateJointWatches();  // in range at the start
  zyn::PhysicsBody* frameBody = zyn::FindRigidbodyComponent(&frame)->body;
  // The watch follows the angle between the two bodies, so turning the frame is enough. 0.6
  // radians is about 34.4 degrees, beyond the upper bound of 10.
  frameBody->SetOrientation(zyn::Quaternion::FromAxisAngle(V(1, 0, 0), 0.6f));  // about 34 degrees
  rigid->UpdateJointWatches();
  ASSERT_FALSE(JointEvents().empty());
  EXPECT_EQ(JointEvents().back().kind, PhysicsJointEventPayload::kRangeLeft);
  EXPECT_EQ(JointEvents().back().rangeIndex, 0u);
  joints.EnableJointRange(0, 0, false);
  EXPECT_EQ(rigid->WatchCount(), 0u);

  // Enabled twice it is watched once; the component's end takes its watches off the body.
  joints.EnableJointRange(0, 0, true);
  joints.EnableJointRange(0, 0, true);
  EXPECT_EQ(rigid->WatchCount(), 1u);
  EXPECT_EQ(joints.RangeWatchCount(), 1u);
  // The rigidbody component stays behind when the joint component goes, so a watch not taken off
  // would remain on it.
  zyn::RemovePhysicsJointComponent(door);
  EXPECT_EQ(rigid->WatchCount(), 0u);
}

}  // namespace

namespace {

// Five links (spheres of radius 4: the light links of thin chains whip apart at half-frame
// steps, see the solver's notes) laid out level, each hung by a ball joint definition from the next link's centre
// and the last from a point of the world, swing down and come to rest hanging in a line.
TEST(JointChain, AChainOfObjectsJoinedByJointDefinitionsSwingsAndSettles) {
  test::JointScene scene;
  // The tick is shared state outside this test, so it is set back to 0 after the loop.
  test::ScriptedTick() = 33333;  // a frame of the 30 Hz clock per reading
  zyn::BodyParams params = zyn::kDefaultBodyParams;
  params.linearDamping = 0.05f;
  params.angularDamping = 0.2f;
  params.gravityScale = 1.0f;
  params.linearSleepThreshold = 0.01f;
  params.angularSleepThreshold = 0.001f;
  params.sleepDelay = 60.0f;
  JointTableBuilder builder;
  // The marker's offset equals the spacing of the links: link 0 at x = 0 is joined at x = 10, the
  // centre of link 1. The last link, at x = 40, is joined at x = 50.
  builder.Add(JointType::kBall, 1);  // at marker 1: 10 along x from the link
  const zyn::JointDefTable* table = builder.Build();
  constexpr int kLinks = 5;
  std::vector<zyn::Instance*> links;
  for (int i = 0; i < kLinks; ++i) links.push_back(&scene.Object(V(10.0f * static_cast<float>(i), 0, 100), true, &params, 4));
  zyn::JointAnchorSpec unused{};
  for (zyn::Instance* link : links) ASSERT_NE(zyn::CreatePhysicsJointComponent(*link, table), nullptr);
  for (int i = 0; i < kLinks; ++i) {
    zyn::PhysicsJointComponent* joints = zyn::FindPhysicsJointComponent(links[i]);
    // The last link has no successor, and a null instance means a joint to the world; that is what
    // holds up the whole chain.
    zyn::Instance* next = i + 1 < kLinks ? links[i + 1] : nullptr;
    ASSERT_TRUE(joints->CreateJoint({0, 0, &unused}, next, nullptr, nullptr)) << i;
  }
  // Four joints between neighbouring links and one from the last link to the world.
  EXPECT_EQ(scene.World().JointCount(), static_cast<uint32_t>(kLinks));

  float lowest = 100.0f;
  // 900 frames at 30 Hz make about 30 seconds, the time the chain has to swing and settle.
  for (int frame = 0; frame < 900; ++frame) {
    scene.client.BeginFrame();
    scene.client.AdvanceStepPhases(1.0f, 5);
    scene.client.FinishStep();
    // Link 0 is the free end, farthest from the world's point, and so the link that falls deepest.
    // It is read after FinishStep, once the frame's step is complete.
    lowest = std::min(lowest, zyn::FindRigidbodyComponent(links[0])->body->position.z);
  }
  test::ScriptedTick() = 0;
  // The free end starts at 100 and should rest at 50, so a lowest height under 60 means it really
  // came down.
  EXPECT_LT(lowest, 60.0f);  // it swung down
  // At rest it hangs from the world's point at x = 50, a link every 10 below.
  for (int i = 0; i < kLinks; ++i) {
    const zyn::PhysicsBody* body = zyn::FindRigidbodyComponent(links[i])->body;
    EXPECT_NEAR(body->position.x, 50.0f, 1.0f) << i;
    // Link 0 has five joint lengths above it: 100 - 10 * 5 = 50. Link 4 has one and rests at 90.
    EXPECT_NEAR(body->position.z, 100.0f - 10.0f * static_cast<float>(kLinks - i), 1.0f) << i;
    // A right position alone could be a moment of the swing; the low speed shows that the link has
    // come to rest there.
    EXPECT_LT(body->linearVelocity.Length(), 0.05f) << i;
  }
}

}  // namespace
