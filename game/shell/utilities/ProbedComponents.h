#pragma once
// The components the probes read and write directly: the frame time scale, the game-flag
// word, the collide component's material word and the rigid body's physics body.
//
//   zyn::ChangeGameFlags(crate, zyn::kGameFlagCarried, 0);
//   if (!zyn::BodyPointVelocity(cart, point, v)) ...   // no body: the bones carry it

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The game frame scale (1 at the game's nominal frame length).
float GameFrameScale();
/// Sets then clears bits of the instance's game-flag word; nothing without the record.
void ChangeGameFlags(Instance& instance, uint32_t set, uint32_t clear);
/// The collide component's material word (the last surface touched); nothing without one.
void SetCollideMaterial(Instance& instance, uint32_t material);
/// The instance has a rigid-body component.
bool HasRigidBody(const Instance& instance);
/// The velocity of its physics body at a world point; false without a body.
bool BodyPointVelocity(const Instance& instance, const Vector3& point, Vector3& out);
/// Its physics body's position; false without a body.
bool BodyPosition(const Instance& instance, Vector3& out);
/// Its rigid body's centre of mass in world space; false without a rigid-body component.
bool RigidBodyWorldPoint(const Instance& instance, Vector3& out);

}  // namespace zyn
