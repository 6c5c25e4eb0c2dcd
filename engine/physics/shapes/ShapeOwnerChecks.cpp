/*
 * Answers contact and ray questions about a shape by finding its owner through the shape's
 * collision entry. The two contact checks share one lookup and one primitive test, while the ray
 * check gathers the owner's state and leaves the verdict to DynamicRayOwnerAllows. No result is
 * kept between calls.
 */
#include "engine/physics/shapes/ShapeOwnerChecks.h"

#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/EntryInstances.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

namespace {

struct ShapeOwner {
  Instance* instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
};

ShapeOwner FindOwner(const PhysicsShape& shape) {
  ShapeOwner owner;
  if (shape.collisionEntry == nullptr ||
      !GetEntryInstances().GetShapeUser(*shape.collisionEntry, &owner.instance, &owner.primitive)) {
    // A failed lookup gives two nulls whatever the call wrote, and the contact checks read null as
    // no objection.
    return {};
  }
  return owner;
}

/// Collision classes whose owners the ray filter asks.
constexpr uint8_t kOwnerRayClassFirst = 1;
constexpr uint8_t kOwnerRayClassLast = 10;
constexpr uint8_t kOwnerRayClassSkipped = 7;

bool PrimitiveEnabled(const ShapeOwner& owner) {
  return owner.primitive == nullptr || owner.primitive->IsEnabled();
}

}  // namespace

bool OwnerPrimitiveEnabled(const PhysicsShape& shape) { return PrimitiveEnabled(FindOwner(shape)); }

bool OwnerTakesContacts(const PhysicsShape& shape) {
  const ShapeOwner owner = FindOwner(shape);
  if (!PrimitiveEnabled(owner)) return false;
  if (owner.instance == nullptr) return true;
  const uint32_t* flags = GetEntryInstances().CollideFlags(*owner.instance);
  // One set bit is enough to refuse: flags 0x4 meet the mask, while 0x3 gives 0 and passes.
  return flags == nullptr || (*flags & kCollideContactsOff) == 0;
}

bool ShapeOwnerRayAllows(const PhysicsShape& shape, uint32_t flags) {
  const uint8_t k = shape.collisionClass;
  // Classes 0, 7 and 11 pass here without a lookup; class 8 goes on to its owner.
  if (k < kOwnerRayClassFirst || k > kOwnerRayClassLast || k == kOwnerRayClassSkipped) return true;
  RayFilterOwner owner;
  if (shape.collisionEntry == nullptr ||
      !GetEntryInstances().GetShapeUser(*shape.collisionEntry, &owner.instance, &owner.primitive)) {
    return true;
  }
  // Without an instance the filter still judges the primitive.
  if (owner.instance != nullptr) {
    owner.hasProxy = GetCollideBodies().ProxyFlags(*owner.instance, owner.proxyFlags);
    if (const uint32_t* collide = GetEntryInstances().CollideFlags(*owner.instance)) {
      owner.hasCollide = true;
      owner.collideFlags = *collide;
    }
  }
  return DynamicRayOwnerAllows(owner, flags);
}

}  // namespace zyn
