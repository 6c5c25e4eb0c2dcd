#pragma once
// What an explosion needs of the gameplay components not built yet: who carries a portable
// source, whether a player holds or owns it, the source's motion record, and a thrown object's
// explosion (its family state and data, its multi-explosion state handler, its attached-target
// link). The least parts know no carrier or holder, give no motion and know no armed thrown
// object, so a thrown object never explodes.
//
//   zyn::ExplosionParts& parts = zyn::ExplosionPartsSlot().Get();
//   if (&target == parts.Carrier(source)) continue;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A thrown object's explosion as its family state and object data give it.
struct ThrownExplosion {
  float damage;       ///< state: armed above 0
  int32_t radius;     ///< state: armed above 0
  float damageScale;  ///< state
  int16_t heightLimit, knockBackWord, knockBackStrength, knockBackAngle;  ///< state
  int32_t explosionCount;  ///< data: above 1 the explosion travels as a wave
  float edgeDamage;        ///< data
  float edgeStrength;      ///< data
  bool leavesPhysics;      ///< data flag 0x40: the body leaves the physics world afterwards
};

class ExplosionParts {
 public:
  virtual ~ExplosionParts() = default;
  /// The instance carrying a portable object, or null.
  virtual Instance* Carrier(Instance& portable) = 0;
  /// Whether `player` holds or owns `source`.
  virtual bool HoldsOrOwns(Instance& player, Instance& source) = 0;
  /// The velocity of the instance's motion record (zero without one).
  virtual Vector3 MotionVelocity(Instance& instance) = 0;
  /// The thrown object's explosion; false when the instance is not a thrown object.
  virtual bool ThrownExplosionOf(Instance& instance, ThrownExplosion* out) = 0;
  /// Stores the scaled damage in the thrown object's state and switches it to the
  /// multi-explosion state handler (which sweeps the wave).
  virtual void StartMultiExplosion(Instance& instance, float scaledDamage) = 0;
  virtual void ClearAttachedTarget(Instance& instance) = 0;
};

class LeastExplosionParts final : public ExplosionParts {
 public:
  Instance* Carrier(Instance&) override { return nullptr; }
  bool HoldsOrOwns(Instance&, Instance&) override { return false; }
  Vector3 MotionVelocity(Instance&) override { return {}; }
  bool ThrownExplosionOf(Instance&, ThrownExplosion*) override { return false; }
  void StartMultiExplosion(Instance&, float) override {}
  void ClearAttachedTarget(Instance&) override {}
};

ServiceSlot<ExplosionParts>& ExplosionPartsSlot();

}  // namespace zyn
