#pragma once
// "ProjectileComponentArray": the projectiles of the world (at most 200), one per projectile
// instance with a rigid body, created at birth from the object's projectile data and walked
// once per in-game frame in the array's in-use order.
//
//   zyn::ProjectileComponent* arrow = zyn::CreateProjectileComponent(*instance, definition);
//   zyn::UpdateAllProjectiles({frameStep, frameCounter});   // the frame's projectile pass
//   zyn::RemoveProjectileComponent(*instance);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/projectiles/ProjectileLife.h"

namespace zyn {

inline constexpr uint32_t kProjectileComponentCapacity = 200;
using ProjectileComponentStore = SparseArray<ProjectileComponent, kProjectileComponentCapacity>;

/// The array (named at start-up with the game's others); its updater runs UpdateProjectile
/// with the ProjectileClock its pass hands as the context.
ProjectileComponentStore& ProjectileComponentArray();
/// The instance's projectile component, or null.
ProjectileComponent* FindProjectileComponent(const Instance* instance);
/// Takes an element for an instance with a rigid body and initialises it from the definition
/// (its type word, then the block; checked when the object loaded; null: no data); null when
/// the array is full, the instance has no rigid body or already has one.
ProjectileComponent* CreateProjectileComponent(Instance& instance, const void* definition);
/// Removes the instance's component (nothing when it has none).
void RemoveProjectileComponent(Instance& instance);
/// Runs UpdateProjectile on every component in the in-use order.
void UpdateAllProjectiles(const ProjectileClock& clock);
/// HandleProjectileMessage on the component of the instance {slot, id} when it has one.
void SendProjectileMessage(uint32_t slotIndex, uint32_t uniqueId, const ProjectileMessage& message);
/// An instance message handler that hands every message to the instance's projectile
/// component (the projectile object families install it as theirs).
void ProjectileInstanceMessage(Instance* instance, uint32_t messageId, const void* data);
/// The player at the end of the chain of shooters from the projectile's owner, or null when
/// the chain breaks, comes back on itself or is longer than the array could hold.
Instance* GetShootingPlayer(const ProjectileComponent& projectile);
/// Installs the projectile's answers to the physics side (its component, its shooter, its
/// release) and the load check of its data.
void InstallProjectileRoutines();
/// The projectile's answers to the physics side alone.
void InstallProjectilePhysicsParts();

}  // namespace zyn
