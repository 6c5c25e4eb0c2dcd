#pragma once
// The impact of a projectile object (object families 21 and 48): what a hit on an object or on
// the world does by the impact kinds of the object's projectile block (damage, blast, sticking,
// stopping, removal). The object's own state (its hit flag, damage, stuck-to object, kill and
// pending states, homing) is the families' per-object state: the routine reads and changes it
// through ProjectileObjectParts, whose least form knows no projectile objects (no block, so no
// impact has an effect) until the families install theirs.
//
//   zyn::ProjectileImpact(projectile, hitObject);   // hitObject null: the world

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"

namespace zyn {

class Instance;

/// Impact kinds of the block.
namespace ProjectileImpactKind {
inline constexpr int32_t kNothing = 0;
inline constexpr int32_t kRicochet = 1;      ///< pending stuck state; its finish ricochets
inline constexpr int32_t kHalt = 2;          ///< motion velocity zero (on the world: then it lands)
inline constexpr int32_t kStick = 3;         ///< stuck to the object, stopped
inline constexpr int32_t kStickAndKill = 4;  ///< the same, and killed
inline constexpr int32_t kKill = 5;
inline constexpr int32_t kStopInPlace = 6;   ///< pending stopped-in-place state
}  // namespace ProjectileImpactKind

/// One change the impact makes to the projectile object's state, in the order it makes them.
enum class ProjectileObjectStep : uint8_t {
  kMarkHit,
  kKill,
  kZeroMotionVelocity,
  kZeroBodyVelocity,
  kStickTo,         ///< the hit object becomes the stuck-to object, the offset to it kept
  kStopped,
  kPendingStuck,
  kPendingStoppedInPlace,
  kLand,
  kFinish,
  kClearHoming,
  kClearDamage,     ///< a projectile damages once
};

/// What the projectile would deal now.
struct ProjectileObjectDamage {
  float amount = 0.0f;
  int32_t kinds[2] = {0, 0};
  float blastRadius = 0.0f;
};

class ProjectileObjectParts {
 public:
  virtual ~ProjectileObjectParts() = default;
  /// The object's family data (its projectile block); null for an instance that is no
  /// projectile object.
  virtual const ThrownObjectFamilyData* Data(Instance& projectile) = 0;
  virtual ProjectileObjectDamage Damage(Instance& projectile) = 0;
  /// Who launched it, or null.
  virtual Instance* Launcher(Instance& projectile) = 0;
  /// Whether the player's record blocks projectiles (its projectile-block word is non-zero).
  virtual bool PlayerBlocksProjectiles(Instance& player) = 0;
  /// Area damage around the projectile (or, in blast mode 2, the switch to the trail state).
  virtual void Explode(Instance& projectile) = 0;
  /// Makes one change to the object's state; `hit` is the object it struck (null: the world).
  virtual void Apply(Instance& projectile, ProjectileObjectStep step, Instance* hit) = 0;
};

/// Knows no projectile objects.
class LeastProjectileObjectParts final : public ProjectileObjectParts {
 public:
  const ThrownObjectFamilyData* Data(Instance&) override { return nullptr; }
  ProjectileObjectDamage Damage(Instance&) override { return {}; }
  Instance* Launcher(Instance&) override { return nullptr; }
  bool PlayerBlocksProjectiles(Instance&) override { return false; }
  void Explode(Instance&) override {}
  void Apply(Instance&, ProjectileObjectStep, Instance*) override {}
};

ServiceSlot<ProjectileObjectParts>& ProjectileObjectPartsSlot();

/// Messages the impact sends: to the launcher, the object it hit; to the hit object, the
/// block's extra hit value.
inline constexpr uint32_t kMsgProjectileHitSomething = 0xC4D3ACCB;
inline constexpr uint32_t kMsgActionFxId = 0x3EA9EEA2;

/// One impact of the projectile object on `hit` (null: the world's geometry). Nothing while
/// its collision is off or for an instance without a projectile block.
void ProjectileImpact(Instance& projectile, Instance* hit);

}  // namespace zyn
