/*
 * Finds the instance and primitive that use a shape and turns them into yes-or-no answers about
 * contacts. Both public checks go through FindOwner, and an owner with two null members passes
 * them.
 */
#include "engine/physics/ShapeOwnerChecks.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/EntryInstances.h"
#include "engine/physics/PhysicsShape.h"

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
    // Drops whatever a failed lookup may have written, so callers see a found owner or two nulls.
    return {};
  }
  return owner;
}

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
  // Either bit is enough: flags 0x9 & 0xC leave 0x8, so contacts are off, while 0x3 leaves 0.
  return flags == nullptr || (*flags & kCollideContactsOff) == 0;
}

}  // namespace zyn
