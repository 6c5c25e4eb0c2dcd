/*
 * Keeps a shape's local pose and its collision entry in step. The pose setters drop non-finite
 * input, then SyncCollisionPose works out the world pose and passes it to the entry. The primitive
 * setters do that first, then swap the entry's primitive and place it in the broad phase. A shape
 * without an entry still stores its pose.
 */
#include "engine/physics/shapes/PhysicsShape.h"

#include <cstring>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {
namespace {

/// A shape counts as moved beyond its margin once 1.5 x its move exceeds its radius.
constexpr float kMarginStretch = 1.5f;

}  // namespace

// The collision entry, the active-list links, the index and the in-use flag are left as they were.
void PhysicsShape::Reset() {
  localPosition = phys::Vec(0, 0, 0);
  localOrientation = phys::Identity();
  body = nullptr;
  nextOnBody = nullptr;
  restitution = 0.0f;
  friction = 1.0f;
  user = nullptr;
  removalCallback = nullptr;
  collisionClass = 1;
  std::memset(materialBytes, 0, sizeof materialBytes);
}

void PhysicsShape::SetCollisionClass(uint8_t value) {
  collisionClass = (value == 0 && body != nullptr) ? 1 : value;
}

void PhysicsShape::SetLocalPosition(const Vector3& position) {
  if (!position.IsFinite()) return;
  localPosition = position;
  SyncCollisionPose();
}

void PhysicsShape::SetLocalOrientation(const Quaternion& orientation) {
  if (!phys::IsFiniteQuaternion(orientation)) return;
  localOrientation = orientation;
  SyncCollisionPose();
}

void PhysicsShape::SetLocalPose(const Vector3& position, const Quaternion& orientation) {
  if (!position.IsFinite() || !phys::IsFiniteQuaternion(orientation)) return;
  localPosition = position;
  localOrientation = orientation;
  SyncCollisionPose();
}

// A pose with any non-finite part is dropped as a whole, while the box itself is still set, at the
// pose the entry already has.
void PhysicsShape::SetBox(const Vector3& extents, const Vector3& position, const Quaternion& orientation) {
  SetLocalPose(position, orientation);
  if (collisionEntry == nullptr) return;
  // The entry takes full edge lengths, so half extents (1, 2, 3) are passed as (2, 4, 6).
  collisionEntry->SetBox(phys::Scale(extents, 2.0f), collisionEntry->position, collisionEntry->orientation, false);
  PlaceCollisionObject();
}

void PhysicsShape::SetSphere(float radius, const Vector3& position) {
  SetLocalPosition(position);
  if (collisionEntry == nullptr) return;
  collisionEntry->SetSphere(radius, collisionEntry->position, false);
  PlaceCollisionObject();
}

void PhysicsShape::SetCapsule(float radius, float length, const Vector3& position, const Quaternion& orientation) {
  SetLocalPose(position, orientation);
  if (collisionEntry == nullptr) return;
  collisionEntry->SetCapsule(radius, length, collisionEntry->position, collisionEntry->orientation, false);
  PlaceCollisionObject();
}

// The local offset turns with the body: for a body at (10, 0, 0) turned half a revolution about z,
// local position (1, 0, 0) ends up at (9, 0, 0).
void PhysicsShape::GetWorldPose(Vector3* position, Quaternion* orientation) const {
  if (body == nullptr) {
    *position = localPosition;
    *orientation = localOrientation;
    return;
  }
  *position = phys::Add(body->position, QuaternionRotate(body->orientation, localPosition));
  QuaternionMultiply(orientation, body->orientation, localOrientation);
}

void PhysicsShape::SyncCollisionPose() {
  if (collisionEntry == nullptr) return;
  Vector3 position;
  Quaternion orientation;
  GetWorldPose(&position, &orientation);
  // The old position has to be saved before UpdateBounds is given the new one.
  collisionEntry->previousPosition = collisionEntry->position;
  collisionEntry->UpdateBounds(position, orientation);
}

bool PhysicsShape::PlacesStatic() const {
  return body == nullptr && collisionEntry != nullptr &&
         (collisionEntry->flags & CollisionGeomEntry::kMovingBodyless) == 0;
}

void PhysicsShape::PlaceCollisionObject() {
  if (collisionEntry == nullptr) return;
  Vector3 position;
  Quaternion orientation;
  GetWorldPose(&position, &orientation);
  collisionEntry->Place(position, orientation, PlacesStatic() ? kHandleStaticBody : 0);
}

bool PhysicsShape::MovedBeyondMargin(const Vector3& position, const Quaternion& orientation) const {
  const CollisionGeomEntry* entry = collisionEntry;
  if (entry == nullptr) return false;
  constexpr uint8_t kMeets = CollisionGeomEntry::kTestsStatic | CollisionGeomEntry::kDynamicPairs;
  constexpr uint8_t kSweeps =
      CollisionGeomEntry::kSweptStatic | CollisionGeomEntry::kSweptDynamic | CollisionGeomEntry::kSweptStaticToo;
  if ((entry->flags & kMeets) == 0 || (entry->flags & kSweeps) == 0) return false;
  // The flag does not decide alone: an entry that meets nothing has already returned false above.
  if ((entry->flags & CollisionGeomEntry::kSweptStaticToo) != 0) return true;
  const Vector3 centre = phys::Add(position, QuaternionRotate(orientation, localPosition));
  // With a radius of 3 the limit is a move of 2: 1.5 x 2 = 3 does not exceed it, 1.5 x 2.1 = 3.15
  // does. Only the centre's move counts, so a turn matters just through the local offset.
  return kMarginStretch * phys::Sub(centre, entry->position).Length() > entry->radius;
}

}  // namespace zyn
