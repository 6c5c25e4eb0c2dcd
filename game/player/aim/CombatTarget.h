#pragma once
// The combat target the combat object follows: the current and the previous target's sense
// entries, and the target record with a ring of the target's last 15 velocities. Setting the
// same target again adds its velocity to the ring; a new target starts the ring afresh.
//
//   zyn::CombatTarget target(instance);
//   target.Set(senseZero.current);                    // each frame
//   const zyn::Vector3 at = target.GetTargetPosition(nullptr);

#include "engine/core/math/Vector.h"
#include "engine/core/refcount/WeakRef.h"
#include "game/player/motion/VelocityRing.h"

namespace zyn {

class Instance;
class RCObject;

class CombatTarget {
 public:
  explicit CombatTarget(Instance* owner = nullptr) : owner(owner) {}
  /// Releases both references.
  ~CombatTarget();
  CombatTarget(const CombatTarget&) = delete;
  CombatTarget& operator=(const CombatTarget&) = delete;

  /// Makes a sense entry the combat target; without a valid one the target is cleared.
  void Set(RCObject* entry);
  /// Zeroes the target record and releases the previous and the current target.
  void Clear();
  /// The position of the entry's instance, or of the current target for null; zero when
  /// none resolves.
  Vector3 GetTargetPosition(RCObject* entry);

  Instance* owner = nullptr;
  WeakRefProxy* current = nullptr;
  WeakRefProxy* previous = nullptr;
  Vector3 recordVectors[2] = {};   ///< the target record's two leading vectors
  VelocityRing<15> velocities;     ///< the target's velocity of each frame it stays the target
  float switchTimer = 0.0f;        ///< started from the object data when the target changes
};

}  // namespace zyn
