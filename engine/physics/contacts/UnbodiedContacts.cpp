/*
 * Walks the world's active shapes and, for those that move without a body, finds touches with
 * static meshes and broad-phase partners, then hands the contacts to the handler registered for
 * the two collision classes. CollideUnbodiedShapes picks the shapes and runs the static pass
 * before the dynamic one, as the entry's flags ask. Both passes may read the entry's previous
 * position, so it is brought up to date after them. Contacts are gathered in stack arrays, so a
 * handler that needs one after it returns must copy it.
 */
#include "engine/physics/contacts/UnbodiedContacts.h"

#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/collision/geometry/BoxTriangleTest.h"
#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"
#include "engine/physics/contacts/StaticContacts.h"

namespace zyn {

namespace {

constexpr uint8_t kBoxKind = 0;
constexpr uint8_t kSphereKind = 3;
/// Every triangle layer for boxes; spheres only see the first four.
constexpr uint8_t kBoxLayers = 255;
constexpr uint8_t kSphereLayers = 15;
/// A sphere's static query box reaches this far beyond its radius.
constexpr float kSphereQueryMargin = 1.0f;
constexpr uint8_t kAllEdges = kEdgeAB | kEdgeBC | kEdgeCA;
/// Sweep result that counts as a hit.
constexpr int32_t kSweepHit = 1;
// Static items whose model has this flag bit are passed over.
constexpr uint32_t kModelOff = 0x2;

// Resets the whole contact before copying the head, so callers set shapes, body and item after
// this call; anything set earlier would be wiped.
void Fill(ContactPoint* c, const ContactHead& head) {
  *c = ContactPoint{};
  c->position = head.point;
  c->normal = head.normal;
  c->separation = head.separation;
  c->feature = head.feature;
  c->solverSlot = -1;
}

// The sphere's contacts with one item: in place at its centre, else the earliest triangle it
// swept into (below *time, which it lowers).
uint32_t SphereAgainstItem(ContactHead* out, uint32_t room, const CollisionGeomEntry& sphere,
                           const StaticCollisionItem& item, const Aabb& box, float* time) {
  uint32_t triangles[kMeshChunk];
  const uint32_t count = StaticCollisionItem::QueryTriangles(item, triangles, kMeshChunk, box, kSphereLayers);
  const Vector3 movement = vec::Sub(sphere.position, sphere.previousPosition);
  uint32_t written = 0;
  for (uint32_t i = 0; i < count && written < room; ++i) {
    Vector3 c[3];
    StaticCollisionItem::GetTriangle(item, c, triangles[i]);
    const Triangle triangle{vec::Add(c[0], item.offset), vec::Add(c[1], item.offset), vec::Add(c[2], item.offset)};
    // The in-place test comes first. A hit sets *time to 0, and since a sweep counts only when t <
    // *time, no later triangle or item can add a swept contact.
    if (CollideSphereTriangle(out + written, sphere.position, sphere.radius, triangle, kAllEdges) > 0) {
      out[written++].feature = triangles[i];
      *time = 0.0f;
      continue;
    }
    float t = *time;
    Vector3 normal{};
    // Swept hits are appended, not replaced: times 0.8, 0.5 and 0.6 in that order add contacts for
    // 0.8 and 0.5, while 0.6 is dropped for not being earlier.
    if (SweepSphereTriangle(&t, &normal, sphere.previousPosition, sphere.radius, movement, triangle) == kSweepHit &&
        t < *time) {
      *time = t;
      const Vector3 centre = vec::Add(sphere.previousPosition, vec::Scale(movement, t));
      out[written++] = ContactHead{vec::Sub(centre, vec::Scale(normal, sphere.radius)), normal, 0.0f, triangles[i]};
    }
  }
  return written;
}

// Class 0 stands for the static world in the handler and filter lookups. Without a handler nobody
// would receive the contacts, so no query is made. Shapes other than boxes and spheres are left
// out.
void CollideUnbodiedShapeWithStatic(PhysicsWorld& world, PhysicsShape& shape) {
  const PairContactHandler handler = world.GetPairContactHandler(shape.collisionClass, 0);
  const CollisionGeomEntry& entry = *shape.collisionEntry;
  if (handler == nullptr || entry.handle == nullptr) return;
  if (entry.type != kBoxKind && entry.type != kSphereKind) return;
  Aabb box = entry.handle->box;
  if (entry.type == kSphereKind) {
    // The box spans the whole path, or the query would miss meshes between the two centres. With
    // radius 0.5 and a move from x = 0 to x = 4, grow is 1.5 and the box runs from -1.5 to 5.5.
    const float grow = entry.radius + kSphereQueryMargin;
    const Vector3 g = vec::Make(grow, grow, grow);
    box = {vec::Sub(vec::Min(entry.previousPosition, entry.position), g),
           vec::Add(vec::Max(entry.previousPosition, entry.position), g)};
  }
  StaticCollisionItem* items[kStaticItemQuery];
  const uint32_t itemCount = world.Collision().GetBroadPhase().QueryStatic(box, items, kStaticItemQuery);
  const PairFilterFunction filter = world.GetPairFilter(shape.collisionClass, 0);
  ContactHead heads[kUnbodiedStaticRoom];
  ContactPoint contacts[kUnbodiedStaticRoom];
  uint32_t written = 0;
  // Shared by all items of this shape, so a sweep into a later item counts only if it is earlier
  // than the hits on the items before it.
  float time = 1.0f;
  for (uint32_t i = 0; i < itemCount && written < kUnbodiedStaticRoom; ++i) {
    const StaticCollisionItem& item = *items[i];
    if (item.model == nullptr || (item.model->flags & kModelOff) != 0) continue;
    uint32_t found = 0;
    if (entry.type == kBoxKind) {
      // heads is refilled from its start for each item, while the room passed shrinks by what is
      // already written; that keeps contacts[written + k] inside the array.
      found = CollideBoxMesh(heads, kUnbodiedStaticRoom - written, entry.position, entry.orientation,
                             vec::Scale(entry.size, 0.5f), box, item, kBoxLayers);
    } else {
      // The static side has no PhysicsShape, so the filter is given null for it.
      if (filter != nullptr && !filter(0, nullptr, &shape)) continue;
      found = SphereAgainstItem(heads, kUnbodiedStaticRoom - written, entry, item, box, &time);
    }
    for (uint32_t k = 0; k < found; ++k) {
      ContactPoint& c = contacts[written + k];
      Fill(&c, heads[k]);
      c.shape2 = &shape;
      c.staticItem = items[i];
      // Replaces the -1 from Fill with the item's index in this query's result, so contacts on one
      // item share a number.
      c.solverSlot = static_cast<int32_t>(i);
    }
    written += found;
  }
  // One call carries the contacts of all items together.
  if (written > 0) handler(contacts, written);
}

// A sphere that missed `other` in place: one contact where its sweep since last step met it.
uint32_t SweptSphereContact(ContactHead* out, const CollisionGeomEntry& sphere, const CollisionGeomEntry& other) {
  const Vector3 movement = vec::Sub(sphere.position, sphere.previousPosition);
  float t = 1.0f;
  Vector3 normal{};
  int32_t result = 0;
  if (other.type == kBoxKind) {
    // `other` is taken as standing at its current pose; its own movement plays no part. Types
    // other than box and sphere leave result at 0 and give no contact.
    result = SweepSphereBox(&t, &normal, sphere.previousPosition, sphere.radius, movement, other.position,
                            other.orientation, vec::Scale(other.size, 0.5f));
  } else if (other.type == kSphereKind) {
    result = SweepSphereSphere(&t, &normal, sphere.previousPosition, sphere.radius, movement, other.position,
                               other.radius);
  }
  if (result != kSweepHit) return 0;
  // The normal points from the surface towards the sphere. With radius 0.5, a move from x = 0 to 4
  // and a face at x = 3, t is 0.625, the centre 2.5, the normal -1 and the contact point 3.
  const Vector3 centre = vec::Add(sphere.previousPosition, vec::Scale(movement, t));
  *out = ContactHead{vec::Sub(centre, vec::Scale(normal, sphere.radius)), normal, 0.0f, kPrimitiveFeature};
  return 1;
}

void CollideUnbodiedShapeWithDynamic(PhysicsWorld& world, PhysicsShape& shape) {
  CollisionGeomEntry& entry = *shape.collisionEntry;
  if (entry.handle == nullptr) return;
  // The link to the next partner is read after the handler and callback have run, so neither may
  // take the current partner out of the list.
  for (const BroadPhasePartner* partner = entry.handle->partners; partner != nullptr; partner = partner->next) {
    auto* otherEntry = static_cast<CollisionGeomEntry*>(partner->other->item->owner);
    auto* other = otherEntry != nullptr ? static_cast<PhysicsShape*>(otherEntry->owner) : nullptr;
    if (other == nullptr || otherEntry->flags == 0 || !OwnerTakesContacts(*other) ||
        !CollisionFilterAllows(entry.filter, otherEntry->filter)) {
      continue;
    }
    const PairFilterFunction filter = world.GetPairFilter(shape.collisionClass, other->collisionClass);
    const PairContactHandler handler = world.GetPairContactHandler(shape.collisionClass, other->collisionClass);
    // A pair without a handler is dropped before any geometry test, so the global callback does
    // not hear of it either.
    if (handler == nullptr || (filter != nullptr && !filter(0, &shape, other))) continue;
    ContactHead heads[kUnbodiedPairRoom];
    // A sphere is tested where it was, then its sweep to where it is.
    const Vector3 current = entry.position;
    if (entry.type == kSphereKind) entry.position = entry.previousPosition;
    uint32_t found = CollideShapePair(GetShapePairTable(), heads, kUnbodiedPairRoom, entry, *otherEntry);
    // Must be restored before the sweep, which takes its movement from position minus
    // previousPosition; left at the old place, the movement would be zero and the sphere would
    // stay behind.
    entry.position = current;
    if (found == 0 && entry.type == kSphereKind) found = SweptSphereContact(heads, entry, *otherEntry);
    if (found == 0) continue;
    ContactPoint contacts[kUnbodiedPairRoom];
    for (uint32_t k = 0; k < found; ++k) {
      ContactPoint& c = contacts[k];
      Fill(&c, heads[k]);
      c.bodyB = other->body;
      c.shape1 = &shape;
      c.shape2 = other;
      // A partner without a body leaves relativeVelocity as Fill reset it.
      if (other->body != nullptr) other->body->GetPointVelocity(&c.relativeVelocity, c.position);
    }
    handler(contacts, found);
    if (world.globalContactCallback != nullptr) world.globalContactCallback(contacts, found, false);
  }
}

}  // namespace

void CollideUnbodiedShapes(PhysicsWorld& world) {
  // nextActive is read after the handlers have run, so a handler must not unlink the shape being
  // processed.
  for (PhysicsShape* shape = world.ActiveShapes(); shape != nullptr; shape = shape->nextActive) {
    CollisionGeomEntry* entry = shape->collisionEntry;
    if (shape->body != nullptr || entry == nullptr || (entry->flags & CollisionGeomEntry::kMovingBodyless) == 0 ||
        !OwnerPrimitiveEnabled(*shape)) {
      continue;
    }
    if ((entry->flags & CollisionGeomEntry::kTestsStatic) != 0) CollideUnbodiedShapeWithStatic(world, *shape);
    if ((entry->flags & CollisionGeomEntry::kDynamicPairs) != 0) CollideUnbodiedShapeWithDynamic(world, *shape);
    // Comes after both passes because they sweep from the previous position. Without it the next
    // step would sweep this step's path again and report the same hits.
    entry->SetPose(entry->position, entry->position);
  }
}

}  // namespace zyn
