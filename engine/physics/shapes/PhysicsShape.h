#pragma once
// One collision shape of the physics world: a collision entry placed at a local pose
// on a body (or, without a body, directly in the world), with a collision class that
// picks the world's pair handlers. Shapes come from the world's pool.
//
//   zyn::PhysicsShape* shape = world.AllocShape();
//   shape->SetBox(halfExtents, offset, rotation);
//   body->AttachShape(shape);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/collision/CollisionGeomEntry.h"

namespace zyn {

class PhysicsBody;
class PhysicsShape;

/// Called as callback(user, shape) when the shape's body is removed.
using ShapeRemovalCallback = void (*)(void* user, PhysicsShape* shape);

class PhysicsShape {
 public:
  /// The values AllocShape gives: local pose 0/identity, no body, restitution 0,
  /// friction 1, no owner, collision class 1, material bytes 0.
  void Reset();
  /// Pushes the body with the water's buoyancy at the centroid of the part of the shape under
  /// the plane (boxes, spheres and capsules), a drag towards the water's velocity there and an
  /// angular drag; nothing without a body or while it sleeps (Buoyancy.cpp).
  void ApplyBuoyancy(const Vector3& surfaceNormal, float surfaceOffset, float density, const Vector3& waterVelocity,
                     float linearDrag, float angularDrag);
  /// Stores the class; a shape on a body given class 0 gets 1 (0 is the static world).
  void SetCollisionClass(uint8_t collisionClass);
  /// Finite positions only; moves the collision object.
  void SetLocalPosition(const Vector3& position);
  /// Finite quaternions only; moves the collision object.
  void SetLocalOrientation(const Quaternion& orientation);
  /// Both valid only.
  void SetLocalPose(const Vector3& position, const Quaternion& orientation);
  /// The collision object becomes a box of the half extents.
  void SetBox(const Vector3& extents, const Vector3& position, const Quaternion& orientation);
  /// The collision object becomes a sphere.
  void SetSphere(float radius, const Vector3& position);
  /// The collision object becomes a capsule along local z (length between the end centres).
  void SetCapsule(float radius, float length, const Vector3& position, const Quaternion& orientation);
  /// Moves the collision object to the shape's world pose.
  void SyncCollisionPose();
  /// Places the collision entry in the broad phase (static when bodiless and not flagged
  /// moving); an entry given no primitive yet stays out.
  void PlaceCollisionObject();
  /// Body-less and not flagged moving: the broad phase holds it as a static body.
  bool PlacesStatic() const;
  /// The shape's world pose (the local pose without a body).
  void GetWorldPose(Vector3* position, Quaternion* orientation) const;
  /// Whether the body pose (position, orientation) takes the shape far enough from where its
  /// collision entry stands that the move must be swept: never for an entry that meets
  /// nothing or sweeps nothing, always for one flagged to sweep the static world each step.
  bool MovedBeyondMargin(const Vector3& position, const Quaternion& orientation) const;
  /// Stores the game's owner record.
  void SetOwner(void* owner) { user = owner; }

  /// The collision world's record of the shape (its owner word is the shape).
  CollisionGeomEntry* collisionEntry;
  Vector3 localPosition;
  Quaternion localOrientation;
  float restitution;
  float friction;
  PhysicsShape* prevActive;
  PhysicsShape* nextActive;
  PhysicsBody* body;
  PhysicsShape* nextOnBody;
  void* user;
  ShapeRemovalCallback removalCallback;
  int32_t index;
  uint8_t collisionClass;
  /// Two triples of material bytes; scripts set each triple to one byte.
  uint8_t materialBytes[2][3] = {};
  bool inUse;
};

}  // namespace zyn
