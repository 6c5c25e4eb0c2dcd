// Bodies from collision sets: mass, pose, shapes, names, parameters, removal and the
// instance following its body.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/physics/solver/MassProperties.h"
#include "game/physics/collision/BodyParams.h"
#include "game/physics/NetBodyLinks.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using zyn::Vector3;
using test::kTolerance;


// The lookup's result is dereferenced unchecked, so this is only for instances that have a
// rigidbody component. Those added with a false second argument to AddInstance have none and must
// not be passed here.
zyn::RigidbodyComponent& RigidOf(zyn::Instance& instance) { return *zyn::FindRigidbodyComponent(&instance); }

// Walks the body's own linked list, so it counts the shapes of one body, while
// World().ShapeCount() counts those of the whole world. The body must not be null; one without
// shapes gives 0.
uint32_t ShapeCount(const zyn::PhysicsBody* body) {
  uint32_t count = 0;
  for (const zyn::PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) ++count;
  return count;
}

// The sphere sits 4 above the instance's origin, so the centre of mass is 4 up as well and the
// body is placed there, not at the origin: instance (100, 0, 0) plus offset (0, 0, 4). A turn
// about z leaves that offset unchanged, so the expected position stays simple although the
// instance is rotated.
TEST(MultibodyBodies, ASphereSetMakesABodyAtItsCentreOfMass) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 10, .centre = {0, 0, 4, 0}, .radius = 2});
  zyn::Instance& ball = scene.AddInstance(set.Build());
  ball.position = Vector3{100, 0, 0, 0};
  ball.rotation = zyn::Euler{0.0f, 0.0f, 1.5707964f, 0};  // a quarter turn about z
  zyn::Matrix out;
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, &out, 0.0f));
  zyn::RigidbodyComponent& rigid = RigidOf(ball);
  ASSERT_NE(rigid.body, nullptr);
  EXPECT_FLOAT_EQ(rigid.centreOfMass.z, 4.0f);
  // The matrix handed back is the step from the instance's origin to the centre of mass, not the
  // body's world pose. With the instance's quarter turn in it, m[0][0] would be about 0 instead of
  // 1, and the row would also hold the 100 of the position.
  EXPECT_FLOAT_EQ(out.m[3][2], 4.0f);
  EXPECT_FLOAT_EQ(out.m[0][0], 1.0f);
  const zyn::PhysicsBody& body = *rigid.body;
  EXPECT_FLOAT_EQ(body.mass, 10.0f);
  // A solid sphere has 2/5 m r², here 0.4 x 10 x 4 = 16. Taken about the instance's origin it
  // would be 16 + 10 x 4² = 176, so this also checks which point the inertia refers to.
  EXPECT_NEAR(body.inertia.m[0][0], 0.4f * 10.0f * 4.0f, kTolerance);  // about the centre
  EXPECT_NEAR(body.position.x, 100.0f, kTolerance);
  EXPECT_NEAR(body.position.z, 4.0f, kTolerance);
  EXPECT_EQ(body.owner, &ball);
  ASSERT_EQ(ShapeCount(&body), 1u);
  const zyn::PhysicsShape& shape = *body.shapes;
  EXPECT_NEAR(shape.localPosition.z, 0.0f, kTolerance);  // the centre less the centre of mass
  EXPECT_FLOAT_EQ(shape.restitution, 1.0f);               // the default record
  EXPECT_FLOAT_EQ(shape.friction, 0.0f);
  EXPECT_EQ(shape.collisionClass, 2);
  const zyn::ShapeUserRecord* record = zyn::GetShapeUserRecord(&shape);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->owner, &ball);
  // Compared by address: the record points at the set's own primitive, not at a copy of it.
  EXPECT_EQ(record->primitive, &set.Primitive(0));
  EXPECT_EQ(record->objectRecord, nullptr);
  EXPECT_EQ(body.linearDamping, 0.0f);  // the default record is not applied to the body
}

// Each failure must come before anything is taken from the world's pools, or a refused instance
// would leave a body or shape behind that nothing owns. The counts are read once at the end, so
// one leak in any of the calls shows up.
TEST(MultibodyBodies, SetsThatCannotMakeABodyAllocateNothing) {
  MultibodyScene scene;
  CollisionSetBuilder markers;
  markers.Marker().Marker();
  CollisionSetBuilder empty;
  CollisionSetBuilder sphere;
  sphere.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& onlyMarkers = scene.AddInstance(markers.Build());
  zyn::Instance& none = scene.AddInstance(empty.Build());
  // The sphere set is a usable one, so the missing rigidbody component is the only reason for
  // CreateBody to refuse this instance.
  zyn::Instance& noComponent = scene.AddInstance(sphere.Build(), false);
  EXPECT_FALSE(scene.client.CreateBody(onlyMarkers, 0, nullptr, nullptr, 0.0f));
  EXPECT_FALSE(scene.client.CreateBody(none, 0, nullptr, nullptr, 0.0f));
  EXPECT_FALSE(scene.client.CreateBody(noComponent, 0, nullptr, nullptr, 0.0f));
  EXPECT_FALSE(scene.client.CreateBody(onlyMarkers, 3, nullptr, nullptr, 0.0f));  // no such set
  EXPECT_EQ(scene.client.CreateBoneBody(onlyMarkers, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(scene.World().BodyCount(), 0u);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
}

// Worked sums for the mixed set: the mass is 2 + 4 + 2 + 2 = 10. In x the sphere's 2 x 10 cancels
// the box's 4 x -5, in y the capsule gives 2 x 10 / 10 = 2, and in z the convex gives 2 x -10 / 10
// = -2. The massless sphere lies 1000 out, so even a little weight given to it would pull x well
// away from 0.
TEST(MultibodyBodies, MassesFromEveryKindAddUpAndAMasslessSetTakesTheFallback) {
  MultibodyScene scene;
  CollisionSetBuilder mixed;
  mixed.Sphere({.mass = 2, .centre = {10, 0, 0, 0}, .radius = 1})
      .Box({.mass = 4, .centre = {-5, 0, 0, 0}, .dimensions = {2, 2, 2, 0}})
      .Capsule({.mass = 2, .centre = {0, 10, 0, 0}, .radius = 1, .length = 4})
      .Convex({.mass = 2, .centre = {0, 0, -10, 0}}, 3.0f)
      .Sphere({.mass = 0, .centre = {1000, 0, 0, 0}, .radius = 5});  // adds nothing
  zyn::MassProperties mass;
  scene.client.ComputeSetMass(*mixed.Build(), &mass);
  EXPECT_FLOAT_EQ(mass.mass, 10.0f);
  EXPECT_NEAR(mass.centre.x, (2 * 10.0f - 4 * 5.0f) / 10.0f, kTolerance);
  EXPECT_NEAR(mass.centre.y, 2.0f, kTolerance);
  EXPECT_NEAR(mass.centre.z, -2.0f, kTolerance);
  // The record still holds the valid result of the call before, so a bone without primitives must
  // actively make it invalid; leaving it untouched would fail here.
  scene.client.ComputeBoneMass(*mixed.Build(), 1, &mass);
  EXPECT_FALSE(mass.IsValid());  // no primitive of bone 1

  CollisionSetBuilder massless;
  massless.Sphere({.mass = 0, .centre = {0, 0, 3, 0}, .radius = 1});
  zyn::Instance& ghost = scene.AddInstance(massless.Build());
  ASSERT_TRUE(scene.client.CreateBody(ghost, 0, nullptr, nullptr, 0.0f));
  const zyn::PhysicsBody& body = *RigidOf(ghost).body;
  EXPECT_FLOAT_EQ(body.mass, 666.0f);
  // This is 100000 times the fallback mass and has nothing to do with the shape: a sphere of
  // radius 1 and mass 666 would have 0.4 x 666 = 266.4.
  EXPECT_FLOAT_EQ(body.inertia.m[1][1], 66600000.0f);
  EXPECT_FALSE(body.flags & zyn::PhysicsBody::kInvalidMass);  // the client's fallback is a valid record
}

// The last argument of CreateBody replaces the mass worked out from the set, while the 0 passed
// elsewhere keeps it. The inertia has to grow by the same ratio: 30 / 10 = 3 takes it from 16 to
// 48. Were only the mass replaced, the body would turn as if it still weighed 10.
TEST(MultibodyBodies, AMassOverrideScalesTheInertia) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 10, .radius = 2});
  zyn::Instance& ball = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 30.0f));
  EXPECT_FLOAT_EQ(RigidOf(ball).body->mass, 30.0f);
  EXPECT_NEAR(RigidOf(ball).body->inertia.m[2][2], 0.4f * 30.0f * 4.0f, kTolerance);
}

// The data folder and the object list are global, so the fixture sets them up and puts them back
// around each test. The destructor's body runs before the members go, so the list is freed while
// the in-memory file system is still in place.
class BodyNames : public testing::Test {
 protected:
  BodyNames() { zyn::SetObjectDataFolder("data"); }
  ~BodyNames() override {
    zyn::FreeObjectList();
    zyn::SetObjectDataFolder("");
  }
  // Each call builds a scene of its own, so its instance is again the first one and the serial
  // does not climb from call to call. The name is turned into a std::string before the scene, and
  // the body with it, is destroyed.
  std::string NameOfBodyFor(const std::string& objectName) {
    const std::string list = "1\n7," + objectName + "\n";
    // Later calls add the list under the same path and read it again, so the newest content has to
    // replace the earlier name of object 7.
    files.Add("data\\objectlist.txt", std::vector<uint8_t>(list.begin(), list.end()));
    zyn::ReadObjectList();
    MultibodyScene scene;
    CollisionSetBuilder set;
    set.Sphere({.mass = 1, .radius = 1});
    zyn::ObjectData object;
    // Must equal the id in the list's row above, since the name is found through it.
    object.objectId = 7;
    zyn::Instance& instance = scene.AddInstance(set.Build());
    instance.objectData = &object;
    EXPECT_TRUE(scene.client.CreateBody(instance, 0, nullptr, nullptr, 0.0f));
    return RigidOf(instance).body->name;
  }
  zyn::test::MemoryFileSystem files;
  // Declared after the files it points at, so it is taken down before they are.
  zyn::test::ScopedTopFileSystem top{&files};
};

// Two limits are at work. An object name of up to 127 characters is accepted, but the body keeps
// only 31, so a long name fills them and pushes the serial out. From 128 characters on, the
// object's name is dropped altogether for a fixed text.
TEST_F(BodyNames, TheObjectNameAndSerialUnlessTheNameIsTooLong) {
  EXPECT_EQ(NameOfBodyFor("crate"), "crate01");  // the first instance of a fresh array is serial 1
  const std::string longest(127, 'a');
  EXPECT_EQ(NameOfBodyFor(longest), std::string(31, 'a'));
  EXPECT_EQ(NameOfBodyFor(std::string(128, 'a')), "NAME TOO LONG");
}

// Checks where each parameter ends up: damping, sleep, wind and gravity go to the body,
// restitution and friction to its shape. The values all differ, so two fields swapped in the
// copying would be noticed.
TEST(MultibodyBodies, ParametersReachTheBodyAndItsShapes) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Box({.mass = 5, .dimensions = {2, 4, 6, 0}});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  zyn::BodyParams params = zyn::kDefaultBodyParams;
  params.restitution = 0.25f;
  params.friction = 0.5f;
  params.linearDamping = 0.1f;
  params.angularDamping = 0.2f;
  params.linearSleepThreshold = 0.3f;
  params.angularSleepThreshold = 0.4f;
  params.sleepDelay = 12.0f;
  params.wakeLevel = 3;
  params.windFactor = 0.7f;
  params.gravityScale = 0.5f;
  params.flags = zyn::BodyParams::kCanSleep | zyn::BodyParams::kCreateAsleep;
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, &params, nullptr, 0.0f));
  zyn::PhysicsBody& body = *RigidOf(crate).body;
  EXPECT_FLOAT_EQ(body.linearDamping, 0.1f);
  EXPECT_FLOAT_EQ(body.angularDamping, 0.2f);
  EXPECT_FLOAT_EQ(body.sleepLinearSpeed, 0.3f);
  EXPECT_FLOAT_EQ(body.sleepAngularSpeed, 0.4f);
  EXPECT_FLOAT_EQ(body.sleepDelay, 12.0f);
  EXPECT_EQ(body.wakeLevel, 3);
  EXPECT_FLOAT_EQ(body.windFactor, 0.7f);
  EXPECT_FLOAT_EQ(body.gravityScale, 0.5f);
  EXPECT_EQ(body.canSleep, 1);
  EXPECT_TRUE(body.IsAsleep());
  EXPECT_FLOAT_EQ(body.shapes->restitution, 0.25f);
  EXPECT_FLOAT_EQ(body.shapes->friction, 0.5f);
  EXPECT_FLOAT_EQ(body.shapes->collisionEntry->size.y, 4.0f);  // full sides as the box's

  params.restitution = 0.9f;
  params.windFactor = 0.0f;
  params.flags = 0;
  // The same params object is passed with three fields changed, so the fields not set again still
  // hold their first values. Dropping both flags turns sleeping off and also wakes the body, which
  // was created asleep.
  scene.client.RefreshBodyParams(&body, params);
  // The params still say 12, so the 30 is set by the refresh itself and not copied from them.
  EXPECT_FLOAT_EQ(body.sleepDelay, 30.0f);
  EXPECT_EQ(body.canSleep, 0);
  EXPECT_FALSE(body.IsAsleep());
  EXPECT_FLOAT_EQ(body.windFactor, 0.7f);  // left alone by a refresh
  EXPECT_FLOAT_EQ(body.shapes->restitution, 0.9f);
}

// The flags are built up from a base of 6, which every case keeps. A non-zero first mask adds 1.
// The static sweep adds 8 only when that mask is set too, giving 15, and without it the value
// stays 6. The dynamic sweep adds 0x10 whatever the mask, so 6 becomes 22.
TEST(MultibodyBodies, ShapeFlagsFollowTheMasksAndParameters) {
  struct Case {
    uint32_t mask0;
    uint16_t flags;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x0, 0, 6},
      {0x1, 0, 7},
      {0x1, zyn::BodyParams::kSweptStaticWhenMasked, 7 | 8},
      {0x0, zyn::BodyParams::kSweptStaticWhenMasked, 6},
      {0x0, zyn::BodyParams::kSweptDynamicShapes, 6 | 0x10},
  };
  for (const Case& c : cases) {
    MultibodyScene scene;
    CollisionSetBuilder set;
    set.Sphere({.mass = 1, .radius = 1});
    zyn::Instance& ball = scene.AddInstance(set.Build());
    // The masks have to be in the links before CreateBody, because the shape's collision entry
    // takes them when it is made: the first becomes the collide mask, the second the category.
    scene.links.Of(ball).masks[0] = c.mask0;
    scene.links.Of(ball).masks[1] = 0x40;
    zyn::BodyParams params = zyn::kDefaultBodyParams;
    params.flags = c.flags;
    ASSERT_TRUE(scene.client.CreateBody(ball, 0, &params, nullptr, 0.0f));
    const zyn::CollisionGeomEntry& entry = *RigidOf(ball).body->shapes->collisionEntry;
    EXPECT_EQ(entry.flags, c.expected) << c.mask0 << " " << c.flags;
    EXPECT_EQ(entry.filter.collideMask, c.mask0);
    EXPECT_EQ(entry.filter.category, 0x40);
  }
}

// Four primitives of mass 1 go in and two come out as shapes. The non-physical one and the one
// marked as never a shape are left out, yet both still weigh on the body, so the mass is 4 and not
// 2.
TEST(MultibodyBodies, OnlyPhysicalPrimitivesBecomeShapesAndBonesSitAtTheirRestPosition) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1})
      .Sphere({.physical = false, .mass = 1, .radius = 1})
      .Sphere({.mass = 1, .radius = 1, .neverShape = true})
      .Capsule({.segment = 2, .mass = 1, .radius = 1, .length = 2});
  zyn::Instance& thing = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(thing, 0, nullptr, nullptr, 0.0f));
  const zyn::PhysicsBody& body = *RigidOf(thing).body;
  ASSERT_EQ(ShapeCount(&body), 2u);
  EXPECT_FLOAT_EQ(body.mass, 4.0f);  // every primitive's mass counts
  // The capsule (attached last, so first on the list) sits 20 up, at bone 2's rest position.
  const float c = RigidOf(thing).centreOfMass.z;
  // A shape's local position is measured from the centre of mass. The capsule has no centre of its
  // own, so what remains is the rest height of its bone less that centre, which is read from the
  // component instead of being worked out again here.
  EXPECT_NEAR(body.shapes->localPosition.z, 20.0f - c, kTolerance);
}

// A bone body is returned to the caller and not stored in a rigidbody component, so the instance
// can do without one. The sphere belongs to another bone; had it been counted, the mass would be 4
// instead of 3.
TEST(MultibodyBodies, BoneBodiesTakeOnlyTheirBonesPrimitives) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1}).Box({.segment = 1, .mass = 3, .dimensions = {1, 1, 1, 0}});
  zyn::Instance& doll = scene.AddInstance(set.Build(), false);
  zyn::PhysicsBody* bare = scene.client.CreateBoneBody(doll, 0, 1, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_FLOAT_EQ(bare->mass, 3.0f);
  EXPECT_EQ(ShapeCount(bare), 0u);  // no parameters, no shapes
  // A second call for the same bone makes another body and does not replace the first, hence the
  // count of 2 at the end.
  zyn::PhysicsBody* dressed = scene.client.CreateBoneBody(doll, 0, 1, &zyn::kDefaultBodyParams, nullptr);
  ASSERT_NE(dressed, nullptr);
  EXPECT_EQ(ShapeCount(dressed), 1u);
  EXPECT_EQ(scene.World().BodyCount(), 2u);
}

// Draining the pool by hand makes the allocation itself fail, although the set, the mass and the
// component are all in order. The component's pointer must then be null, because other code tells
// from it whether there is a body.
TEST(MultibodyBodies, AFullBodyPoolLeavesTheComponentWithoutABody) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& late = scene.AddInstance(set.Build());
  zyn::Instance& bare = scene.AddInstance(set.Build(), false);
  std::vector<zyn::PhysicsBody*> taken;
  while (zyn::PhysicsBody* body = scene.World().AllocBody()) taken.push_back(body);
  EXPECT_FALSE(scene.client.CreateBody(late, 0, nullptr, nullptr, 0.0f));
  EXPECT_EQ(RigidOf(late).body, nullptr);
  // A bone body of an instance without a component fails without touching one.
  EXPECT_EQ(scene.client.CreateBoneBody(bare, 0, 0, nullptr, nullptr), nullptr);
  // Taken straight from the world, these bodies belong to no instance, so the test gives them back
  // itself.
  for (zyn::PhysicsBody* body : taken) scene.World().RemoveBody(body);
}

TEST(MultibodyBodies, RemovingTheInstanceFreesItsBodyAndOwnerRecords) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1}).Box({.mass = 1, .dimensions = {1, 1, 1, 0}});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  EXPECT_EQ(scene.World().ShapeCount(), 2u);
  // The null comes first on purpose: it has to be skipped without ending the loop, or the crate
  // behind it would keep its body.
  zyn::Instance* list[] = {nullptr, &crate};
  scene.client.RemoveInstances(list, 2);
  EXPECT_EQ(RigidOf(crate).body, nullptr);
  EXPECT_EQ(scene.World().BodyCount(), 0u);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
  // Null has to be accepted, since a component's body is null after a failed creation and again
  // after a removal.
  scene.client.DestroyBody(nullptr);
}

// Follows two instances through the sync: one with an awake, turned body, and one whose body is
// put to sleep, moved, woken and put to sleep again. Each move uses a new x, so the instance's
// position tells which sync last reached it.
TEST(MultibodyBodies, InstancesFollowTheirAwakeBodiesAndOnceTheBodiesThatFellAsleep) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .centre = {0, 0, 5, 0}, .radius = 1});
  zyn::Instance& ball = scene.AddInstance(set.Build());
  zyn::Instance& sleeper = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
  ASSERT_TRUE(scene.client.CreateBody(sleeper, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsBody& body = *RigidOf(ball).body;
  // A half turn about x takes the offset (0, 0, 5) to (0, 0, -5). The instance's origin is the
  // body's position less the turned offset, so z is 30 - (-5) = 35.
  zyn::Quaternion halfTurn = zyn::Quaternion::FromAxisAngle(Vector3{1, 0, 0, 0}, 3.14159265f);
  body.SetOrientation(halfTurn);
  body.SetPosition(Vector3{10, 20, 30, 0});
  RigidOf(sleeper).body->SetPosition(Vector3{50, 0, 0, 0});
  RigidOf(sleeper).body->Sleep();
  scene.client.SyncAllInstancesToBodies();
  // Upside down, the instance's origin is 5 above the centre of mass.
  EXPECT_NEAR(ball.position.x, 10.0f, kTolerance);
  EXPECT_NEAR(ball.position.z, 35.0f, 1e-2f);  // the half turn is built with fast estimates
  // A turn of pi and one of -pi are the same pose, so the sign is left out of the comparison.
  EXPECT_NEAR(std::fabs(ball.rotation.x), 3.14159265f, 1e-3f);
  // A body moves in the step that puts it to sleep: its instance follows it there once, and
  // is left alone while it sleeps on.
  EXPECT_FLOAT_EQ(sleeper.position.x, 50.0f);
  // SetPosition alone does not wake a body: it sleeps on, and the instance stays at 50 although
  // the body is now at 60.
  RigidOf(sleeper).body->SetPosition(Vector3{60, 0, 0, 0});
  scene.client.SyncAllInstancesToBodies();
  EXPECT_FLOAT_EQ(sleeper.position.x, 50.0f);
  // Woken, it is followed again; moved in the step that puts it back to sleep, followed once.
  zyn::PhysicsBody& sleeping = *RigidOf(sleeper).body;
  // Waking also restores the single follow that is due when the body next falls asleep. The 60 set
  // while it slept is picked up now, since the sync reads the current position and needs no new
  // move.
  sleeping.Wake();
  scene.client.SyncAllInstancesToBodies();
  EXPECT_FLOAT_EQ(sleeper.position.x, 60.0f);
  sleeping.SetPosition(Vector3{70, 0, 0, 0});
  sleeping.Sleep();
  scene.client.SyncAllInstancesToBodies();
  EXPECT_FLOAT_EQ(sleeper.position.x, 70.0f);
  sleeping.SetPosition(Vector3{80, 0, 0, 0});
  scene.client.SyncAllInstancesToBodies();
  EXPECT_FLOAT_EQ(sleeper.position.x, 70.0f);
  // An instance marked as a destructible piece stays where it is.
  ball.flags |= zyn::Instance::kDestructiblePiece;
  body.SetPosition(Vector3{0, 0, 0, 0});
  // Called for this one instance, so the flag is honoured in the single sync as well and not just
  // in the loop over all of them. The body is awake and at x 0; without the flag the instance
  // would move there from 10.
  scene.client.SyncInstanceToBody(ball);
  EXPECT_NEAR(ball.position.x, 10.0f, kTolerance);
}

// A NetInstance double: which copy each instance is, and the calls made.
class NetInstanceDouble final : public zyn::NetBodyLinks {
 public:
  // An instance in neither set has no net object, which is how a test leaves one out of
  // replication.
  bool HasNetObject(zyn::Instance& i) override { return masters.count(&i) + duplicas.count(&i) != 0; }
  bool IsDuplica(zyn::Instance& i) override { return duplicas.count(&i) != 0; }
  bool IsDuplicationMaster(zyn::Instance& i) override { return masters.count(&i) != 0; }
  // The four calls write to one shared log with the instance's id, so a test can compare the order
  // between instances and not merely which calls came.
  void SynchronizeToInstance(zyn::Instance& i) override { calls.push_back("sync " + std::to_string(i.uniqueId)); }
  void ApplyFromDuplica(zyn::Instance& i) override { calls.push_back("apply " + std::to_string(i.uniqueId)); }
  void Update(zyn::Instance& i) override { calls.push_back("update " + std::to_string(i.uniqueId)); }
  void SendState(zyn::Instance& i) override { calls.push_back("send " + std::to_string(i.uniqueId)); }
  std::set<zyn::Instance*> masters, duplicas;
  std::vector<std::string> calls;
};

TEST(MultibodyBodies, ReplicatedInstancesFollowEvenAsleepAndTheirCopiesAreKeptInStep) {
  MultibodyScene scene;
  NetInstanceDouble net;
  // Takes the place of the service in the slot while it is in scope. It is declared after the
  // double, so it is gone before the double is destroyed.
  zyn::ScopedService<zyn::NetBodyLinks> use(zyn::NetBodyLinksSlot(), net);
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1});
  // Ids count up from 100 in the order of adding, so the master is 100 and the duplica 101 in the
  // log below.
  zyn::Instance& master = scene.AddInstance(set.Build());
  zyn::Instance& duplica = scene.AddInstance(set.Build());
  for (zyn::Instance* i : {&master, &duplica}) {
    ASSERT_TRUE(scene.client.CreateBody(*i, 0, nullptr, nullptr, 0.0f));
    RigidOf(*i).body->SetPosition(Vector3{9, 0, 0, 0});
    RigidOf(*i).body->Sleep();
  }
  // The roles are handed out only now, so creating and placing the bodies runs as for plain
  // instances and the log holds nothing but what the sync does.
  net.masters.insert(&master);
  net.duplicas.insert(&duplica);
  scene.client.SyncAllInstancesToBodies();
  EXPECT_NEAR(master.position.x, 9.0f, kTolerance);
  EXPECT_NEAR(duplica.position.x, 9.0f, kTolerance);
  // Newest first: the duplica takes the master's state before its sync, the master sends after.
  EXPECT_EQ(net.calls, (std::vector<std::string>{"sync 101", "apply 101", "update 100", "send 100"}));
}

}  // namespace
