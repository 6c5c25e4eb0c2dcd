// Fixed shapes of instances without a body: what each primitive becomes, the list, its
// removal one primitive at a time, and a full shape pool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;
using zyn::Vector3;
using test::kTolerance;


// Reads the field that the client fills and clears through StaticShapesField. Call it again after
// a removal, since a pointer taken earlier may then refer to a list that has been freed.
zyn::StaticShapeList* ListOf(MultibodyScene& scene, zyn::Instance& instance) {
  return scene.links.Of(instance).staticShapes;
}

TEST(MultibodyStaticShapes, EachPrimitiveBecomesAFixedShapeAtTheInstancesPose) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  // The five primitives have indices 0 to 4, but shapes are numbered without the skipped ones:
  // shapes 0, 1 and 2 come from primitives 0, 1 and 3. Sphere centres and radii are stored as
  // 16-bit integers, so they are given as whole numbers.
  set.Sphere({.segment = 3, .centre = {0, 10, 0, 0}, .radius = 2})
      .Box({.solid = 1, .centre = {5, 0, 0, 0}, .dimensions = {2, 2, 2, 0}})
      .Marker()
      .Capsule({.physical = false, .radius = 1, .length = 3})
      .Sphere({.radius = 1, .neverShape = true});
  zyn::Instance& wall = scene.AddInstance(set.Build(), false);
  wall.position = Vector3{100, 0, 0, 0};
  wall.rotation = zyn::Euler{0.0f, 0.0f, 1.5707964f, 0};  // a quarter turn about z
  // The exclude mask sits in the upper 16 bits of the first mask word, hence the shift; it comes
  // out again below as 0x22 in the shape's filter.
  scene.links.Of(wall).masks[0] = 0x22u << 16;  // the exclude mask
  // Restitution comes first, then friction.
  const float surface[2] = {0.3f, 0.6f};
  scene.client.CreateStaticShapes(wall, 0, surface, false);
  zyn::StaticShapeList* list = ListOf(scene, wall);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 3u);  // sphere, box, capsule (the marker and the never-shape sphere are skipped)
  // The category of a shape is the segment of its primitive.
  EXPECT_EQ(list->categories[0], 3);
  const zyn::PhysicsShape& sphere = *list->shapes[0];
  EXPECT_EQ(sphere.body, nullptr);
  EXPECT_EQ(sphere.collisionClass, 1);
  // A fixed shape has no body, so localPosition is in world space: the instance's x of 100 plus
  // the turned centre's -10 gives 90.
  EXPECT_NEAR(sphere.localPosition.x, 90.0f, kTolerance);  // (0, 10) turned a quarter: (-10, 0)
  EXPECT_NEAR(sphere.localPosition.y, 0.0f, kTolerance);
  EXPECT_FLOAT_EQ(sphere.restitution, 0.3f);
  EXPECT_FLOAT_EQ(sphere.friction, 0.6f);
  EXPECT_EQ(sphere.collisionEntry->flags, 6);
  EXPECT_EQ(sphere.collisionEntry->filter.excludeMask, 0x22);
  EXPECT_EQ(list->shapes[1]->collisionEntry->flags, 70);  // solid
  // The centre (5, 0) turned a quarter about z is (0, 5).
  EXPECT_NEAR(list->shapes[1]->localPosition.y, 5.0f, kTolerance);
  const zyn::ShapeUserRecord* record = zyn::GetShapeUserRecord(list->shapes[2]);
  ASSERT_NE(record, nullptr);
  // Shape 2 leads back to primitive 3, the capsule, because the marker at index 2 made no shape.
  // The record holds the address of the entry in the set's table, not a copy.
  EXPECT_EQ(record->primitive, &set.Primitive(3));
  EXPECT_EQ(record->owner, &wall);

  const size_t shapes = scene.World().ShapeCount();
  scene.client.CreateStaticShapes(wall, 0, nullptr, false);  // already has a list: nothing
  EXPECT_EQ(scene.World().ShapeCount(), shapes);
  scene.client.RemoveInstance(wall);
  EXPECT_EQ(ListOf(scene, wall), nullptr);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
}

TEST(MultibodyStaticShapes, PhysicsOnlySkipsPlainPrimitivesAndWithoutASurfaceTheyBounce) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  // Only the box keeps the default physical = true, so it alone passes the physics-only filter.
  set.Sphere({.physical = false, .radius = 1}).Box({.dimensions = {1, 1, 1, 0}});
  zyn::Instance& post = scene.AddInstance(set.Build(), false);
  scene.client.CreateStaticShapes(post, 0, nullptr, true);
  ASSERT_NE(ListOf(scene, post), nullptr);
  ASSERT_EQ(ListOf(scene, post)->count, 1u);
  // A null surface stands for restitution 1 and friction 0.
  EXPECT_FLOAT_EQ(ListOf(scene, post)->shapes[0]->restitution, 1.0f);
  EXPECT_FLOAT_EQ(ListOf(scene, post)->shapes[0]->friction, 0.0f);
  scene.client.RemoveInstance(post);
}

TEST(MultibodyStaticShapes, RemovingOnePrimitiveKeepsTheOrderAndTheLastFreesTheList) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.segment = 1, .radius = 1}).Sphere({.segment = 2, .radius = 1}).Sphere({.segment = 3, .radius = 1});
  zyn::Instance& fence = scene.AddInstance(set.Build(), false);
  scene.client.CreateStaticShapes(fence, 0, nullptr, false);
  // A primitive is named by its address in the set's table. Building the set again after adding to
  // it would replace that table, and these addresses would no longer match.
  scene.client.RemoveInstanceShape(fence, &set.Primitive(1));
  zyn::StaticShapeList* list = ListOf(scene, fence);
  ASSERT_EQ(list->count, 2u);
  // The middle entry went and the last one moved up, so segments 1 and 3 remain in their order,
  // with categories kept in step with shapes.
  EXPECT_EQ(list->categories[0], 1);
  EXPECT_EQ(list->categories[1], 3);
  scene.client.RemoveInstanceShape(fence, &set.Primitive(1));  // gone already: nothing
  EXPECT_EQ(list->count, 2u);
  scene.client.RemoveInstanceShape(fence, &set.Primitive(0));
  scene.client.RemoveInstanceShape(fence, &set.Primitive(2));
  // Read afresh from the links, because removing the last primitive frees the list that the local
  // pointer refers to.
  EXPECT_EQ(ListOf(scene, fence), nullptr);
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
}

TEST(MultibodyStaticShapes, SetsOfMoreThanAHundredShapesAreHeldWhole) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  for (int i = 0; i < 150; ++i) set.Sphere({.centre = {static_cast<float>(i), 0, 0, 0}, .radius = 1});
  zyn::Instance& heap = scene.AddInstance(set.Build(), false);
  scene.client.CreateStaticShapes(heap, 0, nullptr, false);
  ASSERT_NE(ListOf(scene, heap), nullptr);
  EXPECT_EQ(ListOf(scene, heap)->count, 150u);
  // The capacity equals the number of shapes made, with no spare room.
  EXPECT_EQ(ListOf(scene, heap)->capacity, 150u);
  scene.client.RemoveInstance(heap);
}

TEST(MultibodyStaticShapes, AFullShapePoolStopsTheList) {
  MultibodyScene scene;
  std::vector<zyn::PhysicsShape*> taken;
  // Fills the pool until exactly two shapes are free, so of the four capsules below the first two
  // get a shape and the third finds none.
  while (scene.World().ShapeCount() + 2 < static_cast<uint32_t>(scene.World().Settings().shapeCapacity)) {
    taken.push_back(scene.World().AllocShape());
  }
  CollisionSetBuilder set;
  for (int i = 0; i < 4; ++i) set.Capsule({.radius = 1, .length = 2});
  zyn::Instance& rack = scene.AddInstance(set.Build(), false);
  std::vector<std::string> lines;
  // A lambda converts to a plain function pointer only if it captures nothing, so the local vector
  // is reached through a static pointer.
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  scene.client.SetDebugPrint([](const char* line) { sink->push_back(line); });
  scene.client.CreateStaticShapes(rack, 0, nullptr, false);
  EXPECT_EQ(ListOf(scene, rack)->count, 2u);
  EXPECT_FALSE(lines.empty());  // a capsule that finds no shape dumps the world first
  scene.client.RemoveInstance(rack);
  // These shapes were taken straight from the world and belong to no instance, so RemoveInstance
  // does not give them back.
  for (zyn::PhysicsShape* shape : taken) scene.World().FreeShape(shape);
  sink = nullptr;
}

TEST(MultibodyStaticShapes, AConvexPrimitiveWhoseGeometryWasNotBuiltMakesNoShape) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Convex({.mass = 1}, 1.0f).Sphere({.radius = 1});
  // Given a rigid-body component, unlike the other instances here, because CreateBody is called on
  // it further down.
  zyn::Instance& rock = scene.AddInstance(set.Build());
  scene.client.CreateStaticShapes(rock, 0, nullptr, false);
  ASSERT_NE(ListOf(scene, rock), nullptr);
  EXPECT_EQ(ListOf(scene, rock)->count, 1u);
  // The fixed shapes go first, so the shape count at the end covers only what the body made.
  scene.client.RemoveInstance(rock);
  ASSERT_TRUE(scene.client.CreateBody(rock, 0, nullptr, nullptr, 0.0f));
  // The convex record contributes 1 and the sphere's mass is 0, so the total is 1.
  EXPECT_FLOAT_EQ(zyn::FindRigidbodyComponent(&rock)->body->mass, 1.0f);  // its mass still counts
  EXPECT_EQ(scene.World().ShapeCount(), 1u);  // the sphere's only
  scene.client.RemoveInstance(rock);
}

TEST(MultibodyStaticShapes, ShapesFollowTheirSegmentsAndSpheresSweep) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Box({.segment = 2, .centre = {1, 0, 0, 0}, .dimensions = {1, 1, 1, 0}})
      .Sphere({.segment = 2, .centre = {0, 0, 1, 0}, .radius = 1})
      .Capsule({.segment = 5, .radius = 1, .length = 2});  // no matrix for bone 5: left alone
  zyn::Instance& arm = scene.AddInstance(set.Build(), false);
  scene.client.CreateStaticShapes(arm, 0, nullptr, false);
  zyn::Matrix now;
  now.FromAxisAngle(Vector3{0, 0, 1, 0}, 1.5707964f);  // a quarter turn about z, at (0, 0, 10)
  now.SetTranslation(Vector3{0, 0, 10, 0});
  zyn::Matrix before;
  before.BuildTranslation(Vector3{0, 0, 4, 0});
  // The fake links keep segment matrices by bone number. Bone 5 gets none, so GetSegmentMatrix
  // answers false for the capsule.
  scene.links.segments[2] = now;
  scene.links.previousSegments[2] = before;
  const zyn::StaticShapeList& list = *ListOf(scene, arm);
  // A copy taken before the update, as the list's own value could change under it.
  const Vector3 capsuleAt = list.shapes[2]->localPosition;
  scene.client.UpdateStaticShapes(arm);
  EXPECT_NEAR(list.shapes[0]->localPosition.y, 1.0f, 1e-3f);  // (1, 0, 0) turned to (0, 1, 0)
  EXPECT_NEAR(list.shapes[0]->localPosition.z, 10.0f, kTolerance);
  // For a quarter turn about z the quaternion's z is sin(45 degrees), about 0.7071.
  EXPECT_NEAR(list.shapes[0]->localOrientation.z, 0.70710677f, 1e-3f);
  // The sphere's centre (0, 0, 1) is placed by both matrices: 4 + 1 = 5 for the previous frame and
  // 10 + 1 = 11 now. The turn about z leaves it on the axis.
  EXPECT_NEAR(list.shapes[1]->collisionEntry->previousPosition.z, 5.0f, kTolerance);
  EXPECT_NEAR(list.shapes[1]->localPosition.z, 11.0f, kTolerance);
  EXPECT_FLOAT_EQ(list.shapes[2]->localPosition.x, capsuleAt.x);
  scene.client.RemoveInstance(arm);
}

TEST(MultibodyStaticShapes, InstancesWithoutACollideComponentGetNone) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.radius = 1});
  zyn::Instance& bare = scene.AddInstance(set.Build(), false);
  // This makes StaticShapesField answer null, so creating and both ways of removing have to cope
  // with having no field at all, not just an empty one.
  scene.links.Of(bare).hasCollide = false;
  scene.client.CreateStaticShapes(bare, 0, nullptr, false);
  scene.client.RemoveInstance(bare);
  scene.client.RemoveInstanceShape(bare, &set.Primitive(0));
  EXPECT_EQ(scene.World().ShapeCount(), 0u);
}

}  // namespace
