#pragma once
// The owner record of every shape the multibody client or a physics component makes: the
// owning instance, the collision primitive it came from and, for ragdoll bones and proxies,
// the record that answers for it. Runtime only (never stored), so it holds real pointers.
// Whoever frees the shape frees this record first.
//
//   shape->SetOwner(new zyn::ShapeUserRecord{instance, primitive, nullptr, nullptr});
//   ...
//   zyn::FreeShapeUserRecord(shape);  world.FreeShape(shape);

namespace zyn {

class Instance;
class PhysicsShape;
struct CollisionPrimRef;

struct ShapeUserRecord {
  Instance* owner;
  const CollisionPrimRef* primitive;  ///< the primitive the shape was made from, or null
  const void* objectRecord;           ///< a ragdoll bone's record, or null
  void* contactListener;              ///< the proxy component of a proxy's shape, or null
};

/// The shape's owner record, or null (also for a null shape).
inline ShapeUserRecord* GetShapeUserRecord(const PhysicsShape* shape);
/// Frees the shape's owner record (unless its contact listener holds it) and clears the
/// shape's user pointer (nothing for null).
void FreeShapeUserRecord(PhysicsShape* shape);

}  // namespace zyn

#include "engine/physics/PhysicsShape.h"

namespace zyn {

inline ShapeUserRecord* GetShapeUserRecord(const PhysicsShape* shape) {
  return shape != nullptr ? static_cast<ShapeUserRecord*>(shape->user) : nullptr;
}

}  // namespace zyn
