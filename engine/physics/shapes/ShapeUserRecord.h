#pragma once
// The owner record every game shape carries as its user pointer: the owning instance, the
// collision primitive it was made from and, for ragdoll bones and proxies, the object that
// answers for it. Runtime only (never stored), so it holds real pointers. Whoever frees the
// shape frees (or drops) this record first.
//
//   shape->SetOwner(new zyn::ShapeUserRecord{instance, primitive, nullptr, nullptr});
//   uint32_t value = zyn::GetShapeUserValue(*zyn::GetShapeUserRecord(shape));

#include <cstdint>

#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

class Instance;
struct CollisionPrimRef;

/// An object that answers for shapes (a ragdoll bone, a proxy) and keeps their user value
/// and two words naming the character it is part of (parts of one character agree in both).
struct ShapeUserObject {
  uint32_t shapeUserValue = 0;
  uint32_t characterWords[2] = {0, 0};

  /// Names the character by its runtime address (low and high halves).
  void SetCharacter(const void* character);
  bool SameCharacter(const ShapeUserObject& other) const {
    return characterWords[0] == other.characterWords[0] && characterWords[1] == other.characterWords[1];
  }
};

struct ShapeUserRecord {
  Instance* owner;
  const CollisionPrimRef* primitive;  ///< the primitive the shape was made from, or null
  ShapeUserObject* objectRecord;      ///< a ragdoll bone, or null
  ShapeUserObject* contactListener;   ///< the proxy of a proxy's shape, or null
};

/// The shape's owner record, or null (also for a null shape).
inline ShapeUserRecord* GetShapeUserRecord(const PhysicsShape* shape) {
  return shape != nullptr ? static_cast<ShapeUserRecord*>(shape->user) : nullptr;
}

/// The proxy's value when there is one, else the object's, else the primitive's user value
/// (0 without any).
uint32_t GetShapeUserValue(const ShapeUserRecord& record);

}  // namespace zyn
