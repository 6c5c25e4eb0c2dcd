#pragma once
// The game's physics and effect callbacks, installed by the object-model set-up: the effect
// hooks and particle ray filter, the slot through which hits leave bullet-strike objects
// (filled with SpawnBulletStrike), the projectile shapes' callbacks in the multibody world, and
// the families' fragment handler.
//
//   zyn::InstallGamePhysicsCallbacks();
//   zyn::LeaveBulletStrike(victim, strikeId, hitPoint, normal, 0.0f, victim);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Births strike object `objectId` at `point` + `normal` x `offset` on the struck instance (or
/// none), attached to `parent` (or none); the new instance or null.
using BulletStrikeHook = Instance* (*)(Instance* struck, uint16_t objectId, const Vector3& point,
                                       const Vector3& normal, float offset, Instance* parent);

/// The families' fragment-command handler (command 1041); applies nothing yet.
void ObjectFamilyFragment(Instance& instance, const void* fragment);
/// Installs the callbacks (the projectile shapes' into the multibody client's world, when made).
void InstallGamePhysicsCallbacks();
/// True once installed.
bool AreGamePhysicsCallbacksInstalled();

/// Sets the bullet-strike hook (null: strikes leave nothing).
void SetBulletStrikeHook(BulletStrikeHook hook);
/// Runs the bullet-strike hook, when one is set; null otherwise.
Instance* LeaveBulletStrike(Instance* struck, uint16_t objectId, const Vector3& point, const Vector3& normal,
                            float offset, Instance* parent);

}  // namespace zyn
