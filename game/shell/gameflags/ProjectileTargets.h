#pragma once
// What the projectile rules ask of the gameplay components: whether an instance is a
// projectile (and of the marked kind), whether a target's health accepts a hit, and the
// outcome of a simulated hit. The game's targets answer from the projectile, health and
// damage components (ProjectileTargets.cpp); tests put fakes in force.
//
//   zyn::ScopedService<zyn::ProjectileTargets> use(zyn::ProjectileTargetsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The hit a rule is looked up for: its location class and segment key.
struct ProjectileHit {
  uint32_t locationClass;
  int32_t segmentKey;
};

/// What a target's health says of a segment key.
enum class KeyAnswer { kNoHealth, kAccepts, kRefuses };

/// The outcome of a simulated hit on a target's health.
struct SimulatedHit {
  bool lethal;
  bool remainder;  ///< damage left over after the health is used up
};

class ProjectileTargets {
 public:
  virtual ~ProjectileTargets() = default;
  /// True when the instance has a projectile component.
  virtual bool IsProjectile(Instance& projectile) = 0;
  /// True when the projectile is of the marked kind.
  virtual bool IsMarkedProjectile(Instance& projectile) = 0;
  /// True when the target's health component accepts the hit.
  virtual bool HealthAcceptsHit(Instance& target, const ProjectileHit& hit) = 0;
  /// Whether the target's health component accepts hits on the key (none: no component).
  virtual KeyAnswer HealthAcceptsKey(Instance& target, int32_t key) = 0;
  /// Simulates the projectile's hit on the target's health.
  virtual SimulatedHit SimulateHit(Instance& target, Instance& projectile, const ProjectileHit& hit) = 0;
};

/// The targets in force.
ServiceSlot<ProjectileTargets>& ProjectileTargetsSlot();

/// Puts the projectiles' hit rules that read the hit instance's game flags and health in
/// force (ProjectileHitRulesSlot).
void InstallProjectileHitRules();

}  // namespace zyn
