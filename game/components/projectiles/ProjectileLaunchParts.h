#pragma once
// What the projectile objects ask of the world around them: rays through the collision world,
// a bone's position, the birth of a projectile object at a launcher's bone, the launcher's
// heading and own velocity, the area damage of a blast, and taking its bodies out of the
// physics world. The default parts use the game's collision world, transforms, births,
// explosions and multibody client; tests replace them through a scoped replacement.
//
//   zyn::ProjectileRayHit hit;
//   if (zyn::GetProjectileLaunchParts().CastRay(from, to, mask, launcher, &hit)) ... hit.point

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Where a ray stopped.
struct ProjectileRayHit {
  Vector3 point = {};
  Vector3 normal = {0, 0, 1, 0};
  Instance* instance = nullptr;  ///< the object hit; null for world geometry
};

class ProjectileLaunchParts {
 public:
  virtual ~ProjectileLaunchParts() = default;
  /// Casts from `from` to `to` through the collision mask, `ignore` left out; true with the
  /// hit when something is in between.
  virtual bool CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Instance* ignore,
                       ProjectileRayHit* hit) = 0;
  /// The world position of the instance's bone; the origin for a bone below 0 or beyond its
  /// matrices.
  virtual Vector3 BonePosition(Instance& instance, int32_t bone) = 0;
  /// Births the object at `at`'s bone, turned as `at`; null when the birth fails.
  virtual Instance* BirthAtBone(Instance& at, int32_t bone, uint32_t objectId) = 0;
  /// The heading (radians about z) a launcher fires along without an aim: a player
  /// character's camera heading, else the launcher's own.
  virtual float LaunchHeading(Instance& launcher) = 0;
  /// The launcher's own velocity, added to a facing shot of a player character.
  virtual Vector3 LauncherVelocity(Instance& launcher) = 0;
  /// Area damage of `damage` over `radius` around the projectile (the blast falloff given).
  virtual void Explode(Instance& projectile, float damage, int32_t radius, int32_t falloff) = 0;
  /// Takes the instance's bodies (its rigid body's and its static shapes) out of the physics
  /// world and frees them; nothing for an instance without them.
  virtual void RemoveBodies(Instance& instance) = 0;
};

/// The game's own parts (the default).
class GameProjectileLaunchParts final : public ProjectileLaunchParts {
 public:
  bool CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Instance* ignore, ProjectileRayHit* hit) override;
  Vector3 BonePosition(Instance& instance, int32_t bone) override;
  Instance* BirthAtBone(Instance& at, int32_t bone, uint32_t objectId) override;
  float LaunchHeading(Instance& launcher) override;
  Vector3 LauncherVelocity(Instance& launcher) override;
  void Explode(Instance& projectile, float damage, int32_t radius, int32_t falloff) override;
  void RemoveBodies(Instance& instance) override;
};

ServiceSlot<ProjectileLaunchParts>& ProjectileLaunchPartsSlot();
inline ProjectileLaunchParts& GetProjectileLaunchParts() { return ProjectileLaunchPartsSlot().Get(); }

}  // namespace zyn
