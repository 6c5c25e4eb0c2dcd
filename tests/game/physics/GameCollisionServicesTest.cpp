// The physics client's answers to the collision layer: a collide component's geometries,
// filter and primitive lookups over the instance's own shapes or its rigid body, the
// instance side of the shapes' collision entries, and the client's links to the component.
#include <gtest/gtest.h>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/collision/GameCollideBodies.h"
#include "game/physics/GameDrawableBounds.h"
#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "game/physics/GameEntryInstances.h"
#include "game/physics/GameInstanceLinks.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::CollisionSetBuilder;
using test::MultibodyScene;

// Puts instances with real shapes into a MultibodyScene and asks the game's collision services
// about them. A CollisionSetBuilder supplies the primitives, the scene's client turns them into a
// body or fixed shapes, and the service under test must lead back to the same shapes, primitives
// or owner. kWords is the filter that is written in one place and expected unchanged in another.
// Collide components live in one array shared by the whole program, so tests that create them set
// it up at the start and again at the end.
constexpr zyn::CollisionFilterWords kWords{0x00050003u, 0x8u, 7};

TEST(GameCollideBodies, ARigidBodysShapesAnswerForTheInstance) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Box({.mass = 1, .dimensions = {2, 2, 2, 0}}).Sphere({.mass = 1, .radius = 1});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsBody* body = zyn::FindRigidbodyComponent(&crate)->body;
  ASSERT_NE(body, nullptr);
  // This component has no shapes of its own, so whatever is found below comes from the rigid body.
  zyn::CollideComponent collide;
  zyn::GameCollideBodies bodies;
  zyn::CollisionGeomEntry* found[4] = {};
  EXPECT_EQ(bodies.CollectGeometries(crate, collide, found, 4), 2u);
  EXPECT_EQ(bodies.CollectGeometries(crate, collide, found, 1), 1u) << "never more than the room";
  EXPECT_TRUE(bodies.HasRigidBody(crate));
  uint32_t flags = 0;
  EXPECT_FALSE(bodies.ProxyFlags(crate, flags));
  // Each primitive finds the shape made from it; a primitive of another set finds none.
  for (uint32_t i = 0; i < 2; ++i) {
    // The way back runs from the entry to its owner, the physics shape, and from there to the user
    // record that names the primitive.
    zyn::CollisionGeomEntry* entry = bodies.FindGeometry(crate, collide, set.Primitive(i));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(zyn::GetShapeUserRecord(static_cast<zyn::PhysicsShape*>(entry->owner))->primitive, &set.Primitive(i));
  }
  CollisionSetBuilder other;
  // It has the same radius as the sphere in the first set, so a lookup by form would find a match;
  // only the primitive's identity may count.
  other.Sphere({.radius = 1});
  other.Build();
  EXPECT_EQ(bodies.FindGeometry(crate, collide, other.Primitive(0)), nullptr);
  // The whole filter, group included, reaches the body's shapes through the rigid body's
  // group masks.
  bodies.ApplyFilter(crate, collide, kWords);
  // Walks the body's whole shape list, since a filter that reached only the first shape would
  // leave the sphere with its old words.
  for (zyn::PhysicsShape* shape = body->shapes; shape != nullptr; shape = shape->nextOnBody) {
    EXPECT_EQ(zyn::ToFilterWords(shape->collisionEntry->filter), kWords);
  }
}

TEST(GameCollideBodies, OwnShapesComeBeforeTheRigidBodyAndTakeTheWholeFilter) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Box({.dimensions = {1, 1, 1, 0}}).Sphere({.radius = 1});
  zyn::Instance& wall = scene.AddInstance(set.Build(), false);
  scene.client.CreateStaticShapes(wall, 0, nullptr, false);
  // The client leaves the fixed shapes with the scene's links. The local component knows nothing
  // of them until ownShapes is set, which is why the first collection finds 0.
  zyn::StaticShapeList* own = scene.links.Of(wall).staticShapes;
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->count, 2u);
  zyn::CollideComponent collide;
  zyn::GameCollideBodies bodies;
  zyn::CollisionGeomEntry* found[4] = {};
  EXPECT_EQ(bodies.CollectGeometries(wall, collide, found, 4), 0u) << "not the component's yet";
  EXPECT_FALSE(bodies.HasRigidBody(wall));
  collide.ownShapes = own;
  // The entries come in the order of the list, box first and sphere second.
  ASSERT_EQ(bodies.CollectGeometries(wall, collide, found, 4), 2u);
  EXPECT_EQ(found[0], own->shapes[0]->collisionEntry);
  EXPECT_EQ(found[1], own->shapes[1]->collisionEntry);
  EXPECT_EQ(bodies.FindGeometry(wall, collide, set.Primitive(1)), own->shapes[1]->collisionEntry);
  bodies.ApplyFilter(wall, collide, kWords);
  EXPECT_EQ(zyn::ToFilterWords(own->shapes[0]->collisionEntry->filter), kWords);
  // The list was only lent to the local component and is still held by the scene's links, so it is
  // taken back before the component goes out of scope.
  collide.ownShapes = nullptr;
}

TEST(GameEntryInstances, ShapesAnswerWithTheirOwnerRecords) {
  MultibodyScene scene;
  CollisionSetBuilder set;
  set.Sphere({.mass = 1, .radius = 1});
  zyn::Instance& ball = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(ball, 0, nullptr, nullptr, 0.0f));
  zyn::PhysicsShape& shape = *zyn::FindRigidbodyComponent(&ball)->body->shapes;
  zyn::GameEntryInstances entries;
  zyn::Instance* owner = nullptr;
  const zyn::CollisionPrimRef* primitive = nullptr;
  ASSERT_TRUE(entries.GetShapeUser(*shape.collisionEntry, &owner, &primitive));
  EXPECT_EQ(owner, &ball);
  EXPECT_EQ(primitive, &set.Primitive(0));
  // Without a collide component the flags come back as a null pointer, which callers must tell
  // apart from flags that are zero.
  EXPECT_EQ(entries.CollideFlags(ball), nullptr) << "no collide component";
  EXPECT_FALSE(entries.IgnoreExempt(ball));
  EXPECT_EQ(entries.FirstChild(ball), nullptr);
  // A shape nobody owns has no user record.
  zyn::PhysicsShape* bare = scene.World().AllocShape();
  bare->SetSphere(1.0f, zyn::Vector3{});
  EXPECT_FALSE(entries.GetShapeUser(*bare->collisionEntry, &owner, &primitive));
  scene.World().FreeShape(bare);
}

TEST(GameInstanceLinks, TheCollideComponentHoldsTheSetsMasksAndFixedShapes) {
  MultibodyScene scene;
  zyn::InitCollideComponentArray();
  zyn::Instance& plain = scene.AddInstance(nullptr, false);
  zyn::Instance& collided = scene.AddInstance(nullptr, false);
  // The component is tied to the instance by slot index and unique id together; the removal at the
  // end names the same pair.
  zyn::CollideComponent* collide =
      zyn::CreateCollideComponent(collided.handle.slotIndex, collided.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  zyn::GameInstanceLinks links;
  uint32_t masks[3] = {};
  // The instance without a component gets null or false from each call, so the client can ask
  // about it without checking first.
  EXPECT_EQ(links.FindCollisionSet(plain, 0), nullptr);
  EXPECT_FALSE(links.GetGroupMasks(plain, masks));
  EXPECT_EQ(links.StaticShapesField(plain), nullptr);
  collide->filter = kWords;
  ASSERT_TRUE(links.GetGroupMasks(collided, masks));
  // The filter words as they stand, the group with them.
  EXPECT_EQ(masks[0], 0x00050003u);
  EXPECT_EQ(masks[1], 0x8u);
  EXPECT_EQ(masks[2], 7u);
  // The answer is the address of the component's own field, not the list in it, so a list stored
  // through it lands in the component.
  EXPECT_EQ(links.StaticShapesField(collided), &collide->ownShapes);
  EXPECT_EQ(links.FindCollisionSet(collided, 0), collide->GetCollisionSet(0)) << "no object data: no tables";
  zyn::RemoveCollideComponent(collided.handle.slotIndex, collided.handle.uniqueId);
  zyn::InitCollideComponentArray();
}

/// Collision models for every instance (never read: the test's instances have no object data).
class EveryInstanceCollides final : public zyn::CollideInstanceParts {
 public:
  zyn::CollisionModelSource GetCollisionModels(const zyn::Instance&) override {
    // The address only has to be non-null. marker_ is four bytes and no model table, so nothing
    // may read through this pointer.
    return {reinterpret_cast<const zyn::ObjectCollisionModels*>(&marker_), nullptr, 0};
  }
  uint32_t CurrentCollisionModel(const zyn::Instance&) override { return 0; }
  void CreateTriggerComponent(zyn::Instance&) override {}
  bool IsCompositeObject(const zyn::Instance&) override { return false; }
  zyn::SegmentMatrices GetSegmentMatrices(zyn::Instance&, bool) override { return {}; }
  int32_t FindCarrierMarker(zyn::Instance&, uint32_t, bool, zyn::Matrix&, bool) override { return 0; }
  void MarkDrawableDirty(zyn::Instance&) override {}

 private:
  uint32_t marker_ = 0;
};

TEST(InstanceCollision, OnlyObjectsWithCollisionModelsGetACollideComponent) {
  MultibodyScene scene;
  zyn::InitCollideComponentArray();
  zyn::Instance& plain = scene.AddInstance(nullptr, false);
  // At this point the slot still holds the default parts; the same call succeeds further down only
  // because the parts have been replaced.
  EXPECT_EQ(zyn::CreateInstanceCollision(plain), nullptr) << "the least parts know no models";
  EXPECT_EQ(zyn::FindCollideComponent(&plain), nullptr);
  EveryInstanceCollides parts;
  zyn::ScopedService<zyn::CollideInstanceParts> use(zyn::CollideInstancePartsSlot(), parts);
  zyn::CollideComponent* collide = zyn::CreateInstanceCollision(plain);
  ASSERT_NE(collide, nullptr);
  EXPECT_EQ(zyn::FindCollideComponent(&plain), collide);
  zyn::RemoveCollideComponent(plain.handle.slotIndex, plain.handle.uniqueId);
  zyn::InitCollideComponentArray();
}

TEST(InstanceCollision, RemovalMarksCollisionLeftOffClearsTheGroundWordsAndTakesTheComponent) {
  MultibodyScene scene;
  zyn::InitCollideComponentArray();
  EveryInstanceCollides parts;
  zyn::ScopedService<zyn::CollideInstanceParts> use(zyn::CollideInstancePartsSlot(), parts);
  zyn::Instance& crate = scene.AddInstance(nullptr, false);
  for (const bool off : {true, false}) {
    zyn::CollideComponent* collide = zyn::CreateInstanceCollision(crate);
    ASSERT_NE(collide, nullptr);
    // Each pass starts from the opposite of what it expects. With collision off the removed mark
    // is absent and must appear; with collision on an old mark is present and must be cleared.
    collide->flags = off ? zyn::CollideComponent::kCollisionOff : zyn::CollideComponent::kRemovedWhileOff;
    static const int kGround = 0;
    // Any non-null address will do here, as the test only looks for the pointer being cleared.
    collide->groundPrimitive = &kGround;
    collide->groundWords[2] = 7;
    // Called directly so that the fields can be read while the component still exists; after the
    // removal below there is nothing left to look at.
    collide->PrepareForRemoval();
    EXPECT_EQ(collide->flags & zyn::CollideComponent::kRemovedWhileOff, off ? zyn::CollideComponent::kRemovedWhileOff : 0u)
        << off;
    EXPECT_EQ(collide->groundPrimitive, nullptr);
    EXPECT_EQ(collide->groundWords[2], 0u);
    zyn::RemoveInstanceCollision(crate);
    EXPECT_EQ(zyn::FindCollideComponent(&crate), nullptr) << "the component goes with the instance";
  }
  zyn::RemoveInstanceCollision(crate);  // none left: nothing
  zyn::InitCollideComponentArray();
}

TEST(GameDrawableBounds, ACollidingInstanceIsBoundedByItsGeometriesAndOnlyAProxyGivesProxyBounds) {
  MultibodyScene scene;
  zyn::InitCollideComponentArray();
  CollisionSetBuilder set;
  set.Box({.mass = 1, .dimensions = {2, 2, 2, 0}}).Sphere({.mass = 1, .radius = 1});
  zyn::Instance& crate = scene.AddInstance(set.Build());
  ASSERT_TRUE(scene.client.CreateBody(crate, 0, nullptr, nullptr, 0.0f));
  zyn::GameCollideBodies bodies;
  // The bounds are gathered through the service slot, so the game's bodies must be in it before
  // the first question.
  zyn::ScopedService<zyn::CollideBodies> useBodies{zyn::CollideBodiesSlot(), bodies};
  zyn::DrawableBoundsSources& sources = zyn::GameDrawableBounds();
  zyn::Vector3 minimum, maximum;
  // The body already has both shapes, but without a collide component they do not count for the
  // bounds.
  EXPECT_FALSE(sources.CollisionBounds(crate, minimum, maximum)) << "no collide component yet";
  ASSERT_NE(zyn::CreateCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId, nullptr), nullptr);
  ASSERT_TRUE(sources.CollisionBounds(crate, minimum, maximum));
  zyn::Aabb expected = {};
  // expected begins as zeros, which are no real bounds. The first box is therefore taken as it is;
  // otherwise a box from 2 to 4 would give a minimum of 0.
  bool first = true;
  for (zyn::PhysicsShape* shape = zyn::FindRigidbodyComponent(&crate)->body->shapes; shape != nullptr;
       shape = shape->nextOnBody) {
    const zyn::Aabb box = shape->collisionEntry->ComputeBounds();
    expected.minimum.x = first ? box.minimum.x : std::min(expected.minimum.x, box.minimum.x);
    expected.maximum.z = first ? box.maximum.z : std::max(expected.maximum.z, box.maximum.z);
    first = false;
  }
  EXPECT_EQ(minimum.x, expected.minimum.x) << "the union over both shapes";
  EXPECT_EQ(maximum.z, expected.maximum.z);
  EXPECT_FALSE(sources.ProxyBounds(crate, minimum, maximum)) << "no proxy";
  zyn::RemoveCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId);
  zyn::InitCollideComponentArray();
}

}  // namespace
