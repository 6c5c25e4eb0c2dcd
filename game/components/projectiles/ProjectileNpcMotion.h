#pragma once
// How an NPC that a projectile homes on moves, which the NPC layer answers (it sits above the
// projectiles): while its mover drives it, the mover's velocity per 30 Hz frame. The least
// answer knows no NPC, so the projectile takes the instance's own velocity.
//
//   zyn::Vector3 v;
//   if (!zyn::GetProjectileNpcMotion().MoverVelocity(target, &v)) target.GetVelocity(v);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ProjectileNpcMotion {
 public:
  virtual ~ProjectileNpcMotion() = default;
  /// For an NPC whose mover drives it: its mover's velocity / 30 into `out` (zero without a
  /// mover) and true; false for any other instance.
  virtual bool MoverVelocity(Instance& instance, Vector3* out) = 0;
};

class LeastProjectileNpcMotion final : public ProjectileNpcMotion {
 public:
  bool MoverVelocity(Instance&, Vector3*) override { return false; }
};

ServiceSlot<ProjectileNpcMotion>& ProjectileNpcMotionSlot();
inline ProjectileNpcMotion& GetProjectileNpcMotion() { return ProjectileNpcMotionSlot().Get(); }

}  // namespace zyn
