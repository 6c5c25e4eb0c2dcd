#pragma once
// What an explosion needs of the gameplay components not built yet: who carries a portable
// source, whether a player holds or owns it, the source's motion record, and a thrown object's
// multi-explosion state handler and attached-target link. The least parts know no carrier or
// holder, give no motion, switch no handler and keep no link.
//
//   zyn::ExplosionParts& parts = zyn::ExplosionPartsSlot().Get();
//   if (&target == parts.Carrier(source)) continue;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ExplosionParts {
 public:
  virtual ~ExplosionParts() = default;
  /// The instance carrying a portable object, or null.
  virtual Instance* Carrier(Instance& portable) = 0;
  /// Whether `player` holds or owns `source`.
  virtual bool HoldsOrOwns(Instance& player, Instance& source) = 0;
  /// The velocity of the instance's motion record (zero without one).
  virtual Vector3 MotionVelocity(Instance& instance) = 0;
  /// Switches the thrown object to the multi-explosion state handler (which sweeps the wave
  /// with the damage its family state holds).
  virtual void SwitchToMultiExplosion(Instance& instance) = 0;
  virtual void ClearAttachedTarget(Instance& instance) = 0;
};

class LeastExplosionParts final : public ExplosionParts {
 public:
  Instance* Carrier(Instance&) override { return nullptr; }
  bool HoldsOrOwns(Instance&, Instance&) override { return false; }
  Vector3 MotionVelocity(Instance&) override { return {}; }
  void SwitchToMultiExplosion(Instance&) override {}
  void ClearAttachedTarget(Instance&) override {}
};

ServiceSlot<ExplosionParts>& ExplosionPartsSlot();

}  // namespace zyn
