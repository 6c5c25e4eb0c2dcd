// Moving body-less shapes: contacts against the static world and dynamic shapes reach the
// handlers (and the global callback, never accepted) but not the solver.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/contacts/UnbodiedContacts.h"
#include "tests/support/StaticItemFixture.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

constexpr zyn::CollisionFilter kTriggerMeetsAll{0xffff, 0, 0xffff, 0};
// Handlers are registered by a pair of classes; the floor goes by 0, so the trigger's class
// differs from it.
constexpr uint8_t kTriggerClass = 7;
constexpr float kTriggerFloorSize = 20.0f;

// Contacts pile up over all calls, while the call count tells one call with several points from
// several calls.
struct TriggerHeard {
  std::vector<zyn::ContactPoint> contacts;
  int calls = 0;
  int refusedCallbacks = 0;
};
// Handlers are plain functions without a context argument, so they find the record through this
// global. It is null outside a TriggerScene, and only one scene may live at a time.
TriggerHeard* g_triggerHeard = nullptr;

bool RecordTrigger(zyn::ContactPoint* contacts, uint32_t count) {
  ++g_triggerHeard->calls;
  // The points are copied because the array belongs to the caller.
  g_triggerHeard->contacts.insert(g_triggerHeard->contacts.end(), contacts, contacts + count);
  // Accepts the contacts, so a test that finds no manifold afterwards knows it was not for a
  // refusal.
  return true;
}
void TriggerCallback(zyn::ContactPoint*, uint32_t, bool accepted) {
  if (!accepted) ++g_triggerHeard->refusedCallbacks;
}

struct TriggerScene {
  TriggerScene() : floor(Floor()), broadPhase(f.world.Collision().GetBroadPhase()) {
    EXPECT_TRUE(f.world.Collision().AddStaticItem(floor.item));
    // All members exist by the time the constructor body runs, so the record is ready before any
    // handler can write to it.
    g_triggerHeard = &heard;
  }
  ~TriggerScene() { g_triggerHeard = nullptr; }
  static packer::StaticMeshSource Floor() {
    packer::StaticMeshSource mesh;
    mesh.vertices = {{-kTriggerFloorSize, -kTriggerFloorSize, 0}, {kTriggerFloorSize, -kTriggerFloorSize, 0}, {kTriggerFloorSize, kTriggerFloorSize, 0},
                     {-kTriggerFloorSize, kTriggerFloorSize, 0}};
    mesh.triangles = {{{0, 1, 2}, 0, 0x1}, {{0, 2, 3}, 0, 0x1}};
    return mesh;
  }
  /// A body-less sphere that moves, testing the static world and dynamic shapes.
  zyn::PhysicsShape* Trigger(float radius, const zyn::Vector3& at) {
    zyn::PhysicsShape* shape = f.world.AllocShape();
    shape->SetCollisionClass(kTriggerClass);
    shape->collisionEntry->filter = kTriggerMeetsAll;
    shape->collisionEntry->SetFlags(zyn::CollisionGeomEntry::kTestsStatic | zyn::CollisionGeomEntry::kDynamicPairs |
                                    zyn::CollisionGeomEntry::kMovingBodyless);
    // No body is attached, so `at` is a world position.
    shape->SetSphere(radius, at);
    return shape;
  }
  test::StaticItemFixture floor;
  test::WorldFixture f;
  zyn::BroadPhase& broadPhase;
  TriggerHeard heard;
};

TEST(UnbodiedContactsTest, ASphereTouchingTheFloorIsHeardOnceWithItsItem) {
  TriggerScene s;
  s.f.world.SetPairContactHandler(kTriggerClass, 0, &RecordTrigger);
  // The sphere reaches down to 0.4 - 0.5 = -0.1. Its centre is over the diagonal shared by the
  // floor's two triangles, yet one call must bring all the points.
  zyn::PhysicsShape* trigger = s.Trigger(0.5f, V(0, 0, 0.4f));
  s.broadPhase.Update();
  zyn::CollideUnbodiedShapes(s.f.world);
  EXPECT_EQ(s.heard.calls, 1);
  ASSERT_FALSE(s.heard.contacts.empty());
  for (const zyn::ContactPoint& c : s.heard.contacts) {
    EXPECT_EQ(c.staticItem, &s.floor.item);
    EXPECT_EQ(c.shape2, trigger);
    EXPECT_EQ(c.bodyB, nullptr);
    // These points never go to the solver, so they do not carry the -1 that FinishPairContacts
    // gives.
    EXPECT_EQ(c.solverSlot, 0);
  }
  EXPECT_EQ(s.f.world.ContactCount(), 0u);
}

TEST(UnbodiedContactsTest, ASphereThatPassedThroughTheFloorIsCaughtByItsSweep) {
  TriggerScene s;
  s.f.world.SetPairContactHandler(kTriggerClass, 0, &RecordTrigger);
  zyn::PhysicsShape* trigger = s.Trigger(0.25f, V(1, 1, 2.0f));
  // The entry keeps 2 as its previous height. With radius 0.25 the sphere is clear of the floor at
  // both ends, 1.75 above and 1.75 below, so only the path between them can find it.
  trigger->collisionEntry->SetPosition(V(1, 1, -2.0f));
  s.broadPhase.Update();
  zyn::CollideUnbodiedShapes(s.f.world);
  ASSERT_EQ(s.heard.contacts.size(), 1u);
  const zyn::ContactPoint& c = s.heard.contacts[0];
  EXPECT_NEAR(c.position.z, 0.0f, 1e-3f);
  EXPECT_EQ(c.separation, 0.0f);
  // Afterwards the previous position has caught up.
  EXPECT_EQ(trigger->collisionEntry->previousPosition.z, -2.0f);
}

TEST(UnbodiedContactsTest, ASphereInABodysBoxIsReportedButNeverAccepted) {
  TriggerScene s;
  s.f.world.globalContactCallback = &TriggerCallback;
  zyn::PhysicsBody* box = test::MakeBox(s.f.world, 1.0f, V(1, 1, 1), V(0, 0, 5.0f));
  box->shapes->collisionEntry->filter = kTriggerMeetsAll;
  s.f.world.SetPairContactHandler(kTriggerClass, box->shapes->collisionClass, &RecordTrigger);
  // The box spans 4.5 to 5.5 and the sphere reaches down to 5.3, so they overlap by 0.2, far above
  // the floor.
  s.Trigger(0.5f, V(0, 0, 5.8f));
  s.broadPhase.Update();
  zyn::CollideUnbodiedShapes(s.f.world);
  EXPECT_EQ(s.heard.calls, 1);
  ASSERT_FALSE(s.heard.contacts.empty());
  EXPECT_EQ(s.heard.contacts[0].bodyB, box);
  EXPECT_EQ(s.heard.contacts[0].bodyA, nullptr);
  // The handler returned true, but the global callback still hears the contacts as not accepted,
  // since no solver contact comes of them.
  EXPECT_EQ(s.heard.refusedCallbacks, 1);
  EXPECT_EQ(s.f.world.ContactCount(), 0u);
}

TEST(UnbodiedContactsTest, WithoutAHandlerNothingIsTested) {
  TriggerScene s;
  // Placed as in the first floor test; only the handler is left out.
  s.Trigger(0.5f, V(0, 0, 0.4f));
  s.broadPhase.Update();
  zyn::CollideUnbodiedShapes(s.f.world);
  EXPECT_EQ(s.heard.calls, 0);
}

}  // namespace
