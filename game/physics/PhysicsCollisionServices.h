#pragma once
// Puts the physics client's answers in force for the collision layer: the collide
// components' bodies and the collision entries' instances. Once, at game start.

namespace zyn {

void InstallPhysicsCollisionServices();

}  // namespace zyn
