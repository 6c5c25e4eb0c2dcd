#pragma once
// How a projectile answers what it touches: the response word of its data for the world,
// objects and characters, which the hit instance's game flags may override and which only the
// master of the shooter may make a stick. The physics side asks the same words inside the
// locked step (GetHitResponse and its first and second forms); the applied contacts ask the
// three lookups.
//
//   uint32_t r = zyn::ProjectileResponseToObject(projectile, *crate, primitive);
//   if (r == zyn::ProjectileResponse::kStick) ...

#include <cstdint>

#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn {

/// The data's response slots.
inline constexpr uint32_t kWorldResponseSlot = 0;
inline constexpr uint32_t kObjectResponseSlot = 1;
inline constexpr uint32_t kCharacterResponseSlot = 2;

/// The world slot (Bounce without data).
uint32_t ProjectileResponseToWorld(const ProjectileComponent& projectile);
/// The object slot, the game flags' override, then the network rule (Stick and StickAligned
/// bounce where this station does not decide).
uint32_t ProjectileResponseToObject(const ProjectileComponent& projectile, Instance& hit,
                                    const CollisionPrimRef* primitive);
/// The character slot; a first hit (or one on the last instance hit) of kind-4 ammunition
/// bounces unless the character's health accepts the primitive; then the override and the
/// network rule (Stick bounces).
uint32_t ProjectileResponseToCharacter(const ProjectileComponent& projectile, Instance& hit,
                                       const CollisionPrimRef* primitive, bool newVictim);

/// The physics side's answers: the character slot with the weapon test unless skipped, the
/// override and the network rule (Stick becomes Bounce) ...
uint32_t GetHitResponse(const ProjectileComponent& projectile, Instance* target, const CollisionPrimRef* primitive,
                        bool skipWeaponTest);
/// ... the object slot with the override and the network rule (Stick and StickAligned) ...
uint32_t GetSecondHitResponse(const ProjectileComponent& projectile, Instance* target,
                              const CollisionPrimRef* primitive);
/// ... and the world slot with the network rule alone.
uint32_t GetFirstHitResponse(const ProjectileComponent& projectile);

/// Whether this station decides the projectile's sticks: it is not replicated, or this station
/// is the net master of its shooter (of the projectile when the shooter is gone).
bool DecidesProjectileSticks(const ProjectileComponent& projectile);

}  // namespace zyn
