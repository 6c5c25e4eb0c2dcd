/*
 * Collides each awake body with the static meshes and hands the result to manifolds that have no
 * body A. Per body, contacts from its shapes collect in one array, get velocities, materials and
 * warm starts, and may be refused by the class handler. What remains is clustered by normal, and
 * each cluster is thinned and given a manifold of its own. The arrays are reused from body to
 * body, so nothing in them outlasts one turn of the loop.
 */
#include "engine/physics/contacts/StaticContacts.h"

#include <algorithm>

#include "engine/collision/geometry/BoxTriangleTest.h"
#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"
#include "engine/physics/contacts/StaticContactChoice.h"

namespace zyn {

namespace {

/// Every layer of the static meshes takes part in body contacts.
constexpr uint8_t kAllTriangleLayers = 255;
/// Model flag: the item's collision is switched off.
constexpr uint32_t kModelDisabled = 0x2;
/// Shape type codes with a mesh test.
constexpr uint8_t kBoxType = 0;
constexpr uint8_t kCapsuleType = 1;
constexpr uint8_t kSphereType = 3;
constexpr uint8_t kConvexType = 4;

bool ItemCollides(const StaticCollisionItem& item) {
  return item.model != nullptr && (item.model->flags & kModelDisabled) == 0;
}

// Returns at most `room` heads. Only the box and convex tests take the world box; a type without a
// mesh test yields no contacts.
uint32_t CollideEntryWithMesh(ContactHead* out, uint32_t room, const CollisionGeomEntry& entry,
                              const StaticCollisionItem& item, const Aabb& box) {
  switch (entry.type) {
    case kBoxType:
      // The entry stores full edge lengths while the test takes half extents: a size of 2 becomes
      // 1.
      return CollideBoxMesh(out, room, entry.position, entry.orientation, vec::Scale(entry.size, 0.5f), box, item,
                            kAllTriangleLayers);
    case kSphereType:
      return CollideSphereMesh(out, room, entry.position, entry.radius, item, kAllTriangleLayers);
    case kCapsuleType: {
      // The capsule's segment runs along its local z axis, so a length of 2 puts the ends 1 either
      // side of the centre before rotation.
      const Vector3 half = QuaternionRotate(entry.orientation, vec::Make(0, 0, entry.length * 0.5f));
      return CollideCapsuleMesh(out, room, vec::Sub(entry.position, half), vec::Add(entry.position, half), entry.radius,
                                item, kAllTriangleLayers);
    }
    case kConvexType: {
      if (entry.geometry == nullptr) return 0;
      Matrix pose;
      pose.FromQuaternionTranslation(entry.orientation, entry.position);
      return CollideConvexMesh(out, room, item, *entry.geometry, pose, box);
    }
    default:
      return 0;
  }
}

// The body's shapes against the static world into `contacts`; returns how many were kept.
uint32_t GatherBodyContacts(PhysicsWorld& world, PhysicsBody& body, ContactPoint* contacts) {
  uint32_t held = 0;
  for (PhysicsShape* shape = body.shapes; shape != nullptr && held < kStaticContactRoom; shape = shape->nextOnBody) {
    if (shape->collisionEntry == nullptr || (shape->collisionEntry->flags & CollisionGeomEntry::kTestsStatic) == 0 ||
        !OwnerPrimitiveEnabled(*shape)) {
      continue;
    }
    // Each shape writes behind the contacts already kept, with only the remaining room.
    ContactPoint* mine = contacts + held;
    const uint32_t found = CollideShapeWithStatic(world, *shape, mine, kStaticContactRoom - held);
    for (uint32_t i = 0; i < found; ++i) {
      ContactPoint& c = mine[i];
      c.bodyB = &body;
      body.GetPointVelocity(&c.relativeVelocity, c.position);
      // The full bound for every point; ChooseClusterContacts divides it once the number of chosen
      // points is known.
      c.frictionBound = world.gravityMagnitude * body.mass * shape->friction;
      c.restitution = shape->restitution;
      c.softness = world.contactSoftness;
    }
    // Looked up before the handler runs, so the handler sees contacts with their cache data filled
    // in.
    world.FindCachedContacts(mine, found);
    const PairContactHandler handler = world.GetPairContactHandler(0, shape->collisionClass);
    // Refused contacts are dropped by leaving `held` alone; the next shape writes over them.
    if (found > 0 && handler != nullptr && !handler(mine, found)) continue;
    held += found;
  }
  return held;
}

}  // namespace

// Fills in geometry, feature and ownership only; velocities and materials are the caller's part.
// Bodies and shapes on the static side stay null. Contacts come in the order of the items found,
// and the search ends once `room` is used up.
uint32_t CollideShapeWithStatic(PhysicsWorld& world, PhysicsShape& shape, ContactPoint* out, uint32_t room) {
  room = std::min(room, kStaticContactRoom);
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (room == 0 || entry == nullptr || entry->handle == nullptr) return 0;
  const Aabb box = entry->handle->box;
  StaticCollisionItem* items[kStaticItemQuery];
  const uint32_t itemCount = world.Collision().GetBroadPhase().QueryStatic(box, items, kStaticItemQuery);
  // Class 0 stands for the static world, here and in the handler lookup.
  const PairFilterFunction filter = world.GetPairFilter(shape.collisionClass, 0);
  ContactHead heads[kStaticContactRoom];
  uint32_t written = 0;
  for (uint32_t i = 0; i < itemCount && written < room; ++i) {
    StaticCollisionItem& item = *items[i];
    if (!ItemCollides(item)) continue;
    if (filter != nullptr && !filter(0, nullptr, &shape)) continue;
    // Heads are rewritten from index 0 for each item, and `written` places them in `out`. With
    // room 10 and 7 written, the next item may add at most 3.
    const uint32_t found = CollideEntryWithMesh(heads, room - written, *entry, item, box);
    for (uint32_t k = 0; k < found; ++k) {
      ContactPoint& c = out[written + k];
      c = ContactPoint{};
      c.position = heads[k].point;
      c.normal = heads[k].normal;
      c.separation = heads[k].separation;
      c.feature = heads[k].feature;
      c.shape2 = &shape;
      c.bodyB = shape.body;
      c.solverSlot = -1;
      c.staticItem = &item;
    }
    written += found;
  }
  return written;
}

uint32_t CollideBodiesWithStatic(PhysicsWorld& world, float dt) {
  uint32_t manifolds = 0;
  ContactPoint contacts[kStaticContactRoom];
  ContactHead heads[kStaticContactRoom];
  ContactCluster clusters[kStaticContactRoom];
  for (PhysicsBody* body = world.ActiveBodies(); body != nullptr; body = body->next) {
    if ((body->flags & (PhysicsBody::kAsleep | PhysicsBody::kExcluded)) != 0) continue;
    // Null stands for the static world: a body joined to it makes no contacts with it.
    if (BodiesJoined(body, nullptr)) continue;
    const uint32_t count = GatherBodyContacts(world, *body, contacts);
    if (count == 0) continue;
    for (uint32_t i = 0; i < count; ++i) {
      // Same index as in `contacts`, so the members of a cluster found on the heads can be used to
      // pick from `contacts`.
      heads[i] = ContactHead{contacts[i].position, contacts[i].normal, contacts[i].separation, contacts[i].feature};
    }
    const uint32_t clusterCount = ClusterContactNormals(clusters, heads, count);
    const float friction = body->shapes != nullptr ? body->shapes->friction : 0.0f;
    for (uint32_t g = 0; g < clusterCount; ++g) {
      ContactPoint chosen[kMostChosenContacts];
      const uint32_t n = ChooseClusterContacts(chosen, contacts, clusters[g]);
      ContactManifold* manifold = world.AllocContact();
      // With no manifold left the body is stopped and flagged instead of moving on without this
      // contact. Its remaining clusters are skipped, while manifolds made for earlier ones stay.
      // The loop still goes on to the next body.
      if (manifold == nullptr) {
        body->flags |= PhysicsBody::kFrozen;
        body->linearVelocity = Vector3{};
        body->angularVelocity = Vector3{};
        break;
      }
      // A body frozen earlier is released as soon as it gets a manifold again.
      body->flags &= ~PhysicsBody::kFrozen;
      // Passing dt with a null body A turns on Set's limit that keeps friction from doing more
      // than stopping the slide within the step.
      manifold->Set(nullptr, body, chosen, n, clusters[g].normal, friction, dt);
      ++manifolds;
    }
  }
  return manifolds;
}

}  // namespace zyn
